# What `cmake --install` lays out (and the Debian package holds): the two programs in bin; our
# libraries, the paper module and the old-format reader in lib/ruziv, found through the run path
# relative to the executable; the case template in share/ruziv; the desktop's files: the entry,
# the icon, the case-file MIME type, the AppStream metainfo, the manual pages and the bash
# completion; and the example cases the manual pages use in share/doc/ruziv/examples.
file(RELATIVE_PATH lib_from_bin /${RUZIV_INSTALL_BINDIR} /${RUZIV_INSTALL_LIBDIR})
set_target_properties(ruziv PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
# ruziv-cli links no library of ours (it loads the paper module by its path)
set_target_properties(ruziv-cli PROPERTIES INSTALL_RPATH "")
set_target_properties(ruziv-jetread PROPERTIES INSTALL_RPATH "")

install(TARGETS ruziv ruziv-cli RUNTIME DESTINATION ${RUZIV_INSTALL_BINDIR})
install(TARGETS kxgeneral kxgeneral-ui kxcontrols ruzivcalc ruzivpaper ruziv-cli-paper
        LIBRARY DESTINATION ${RUZIV_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS ruziv-jetread RUNTIME DESTINATION ${RUZIV_INSTALL_LIBDIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/blank.skdd DESTINATION ${RUZIV_INSTALL_DATADIR})

set(res ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${res}/ruziv.desktop DESTINATION share/applications)
install(FILES ${res}/ruziv-mime.xml DESTINATION share/mime/packages RENAME ruziv.xml)
configure_file(${res}/ruziv.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/org.example.ruziv.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.example.ruziv.metainfo.xml DESTINATION share/metainfo)
install(FILES ${res}/ruziv.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${RUZIV_ICON_SIZES})
    install(FILES ${RUZIV_ICON_DIR}/${size}x${size}/ruziv.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${RUZIV_MAN_DIR}/man1/ruziv.1.gz ${RUZIV_MAN_DIR}/man1/ruziv-cli.1.gz
        DESTINATION share/man/man1)
install(FILES ${RUZIV_MAN_DIR}/ja/man1/ruziv.1.gz ${RUZIV_MAN_DIR}/ja/man1/ruziv-cli.1.gz
        DESTINATION share/man/ja/man1)
install(FILES ${RUZIV_COMPLETION_FILE} DESTINATION share/bash-completion/completions)
file(GLOB RUZIV_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.json
     ${PROJECT_SOURCE_DIR}/examples/*.skd)
install(FILES ${RUZIV_EXAMPLES} DESTINATION share/doc/ruziv/examples)
