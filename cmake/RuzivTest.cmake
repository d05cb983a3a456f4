# ruziv_test(NAME SOURCES files... LIBS targets... [QT]) registers one test executable with CTest.
# GoogleTest tests are the default; QT marks a Qt Test executable (run on the offscreen platform).
find_package(GTest REQUIRED)
# Where the checks that may be skipped find EPA SWMM's engine and the shared fixtures.
set(RUZIV_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH
    "folder beside the repository with tools/swmm and fixtures (tests needing it skip without it)")

function(ruziv_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # Tests run in the program folder, beside the template and the helper programs.
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        RUZIV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        RUZIV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        RUZIV_SHARED_DIR="${RUZIV_SHARED_DIR}")
    if(T_QT)
        target_link_libraries(${name} PRIVATE Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
