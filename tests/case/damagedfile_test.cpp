// Damaged copies of case files (flipped bytes across the file, zeroed and swapped pages, cut-off
// ends): each is refused or reads exactly as the whole file does, never with other content. The
// same for the case files of the earlier version, where the Jet library's warnings refuse them.
#include "app/case/casedatabase.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/resulttable.h"
#include "tests/filebytes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ruziv;

namespace {

using ruziv::test::Bytes;

constexpr qsizetype CipherPage = 1024; // bytes of a page of our case files
constexpr qsizetype JetPage = 4096;    // bytes of a page of a Jet 4 file

struct Damaged {
    std::string what;
    QByteArray bytes;
};

// A sample of damage: flips at `flipOffsets` within every `flipEvery`-th page, every
// `zeroEvery`-th page zeroed, pairs of pages swapped, and ends cut off.
std::vector<Damaged> DamagedCopies(const QByteArray &good, qsizetype page,
                                   std::initializer_list<qsizetype> flipOffsets, int flipEvery,
                                   int zeroEvery)
{
    std::vector<Damaged> out;
    const qsizetype pages = good.size() / page;
    for (qsizetype p = 0; p < pages; p += flipEvery)
        for (qsizetype o : flipOffsets) {
            QByteArray b = good;
            b[p * page + o] = char(b[p * page + o] ^ 0x04);
            out.push_back({"flip at " + std::to_string(p * page + o), b});
        }
    for (qsizetype p = 0; p < pages; p += zeroEvery) {
        QByteArray b = good;
        std::fill(b.begin() + p * page, b.begin() + (p + 1) * page, '\0');
        out.push_back({"page " + std::to_string(p) + " zeroed", b});
    }
    for (const auto &[a, c] :
         {std::pair<qsizetype, qsizetype>{0, 1}, {1, pages / 2}, {pages - 2, pages - 1}}) {
        QByteArray b = good;
        const QByteArray first = good.mid(a * page, page);
        b.replace(a * page, page, good.mid(c * page, page));
        b.replace(c * page, page, first);
        out.push_back({"pages " + std::to_string(a) + " and " + std::to_string(c) + " swapped", b});
    }
    for (const qsizetype keep : {good.size() / 2, good.size() - page, good.size() - 1})
        out.push_back({"cut to " + std::to_string(keep), good.left(keep)});
    return out;
}

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("TMPDIR", m_dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("damaged.skd"))
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DamagedFile, ExamplesAreRefusedOrReadWhole)
{
    for (const char *name : {"pond_downstream.skd", "pipe_with_pump.skd"}) {
        SCOPED_TRACE(name);
        const QByteArray good = Bytes(QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + name);
        ASSERT_EQ(good.size() % CipherPage, 0);
        db::OpenStatus status;
        const QJsonObject whole = ReadCaseFileTables(write(good), &status);
        ASSERT_EQ(status, db::OpenStatus::Ok);
        CaseData wholeCase;
        const OpenOutcome wholeOpen = OpenCase(write(good), wholeCase);
        ASSERT_TRUE(wholeOpen.ok);
        QFile::remove(wholeOpen.workingPath);
        int refused = 0;
        const auto copies = DamagedCopies(good, CipherPage, {40, CipherPage - 8}, 3, 4);
        for (size_t k = 0; k < copies.size(); ++k) {
            const Damaged &d = copies[k];
            SCOPED_TRACE(d.what);
            const QString path = write(d.bytes);
            const QJsonObject read = ReadCaseFileTables(path, &status);
            if (status != db::OpenStatus::Ok) {
                ++refused;
                EXPECT_TRUE(read.isEmpty());
            } else {
                EXPECT_EQ(read, whole);
            }
            if (k % 5 != 0)
                continue; // opening (working copy, upgrade, reading rules) on a fifth of them
            CaseData c;
            const OpenOutcome open = OpenCase(path, c);
            if (open.ok) {
                EXPECT_EQ(WriteCaseJson(c), WriteCaseJson(wholeCase));
                QFile::remove(open.workingPath);
            } else {
                EXPECT_TRUE(open.message.endsWith(QStringLiteral("データとして読み込めません。")) ||
                            open.message.endsWith(QStringLiteral("を開くことができません。")))
                    << open.message.toStdString();
                EXPECT_TRUE(open.workingPath.isEmpty());
            }
        }
        EXPECT_GT(refused, int(copies.size()) / 2); // the damage is seen, not read around
    }
    // no working copy is left behind by the refused ones
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).isEmpty());
}

TEST_F(DamagedFile, AnUpstreamPondsDamagedResultTableIsNotRead)
{
    // the example with results (the downstream pond's own table) stands in for an upstream pond
    const QByteArray good =
        Bytes(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.skd"));
    const auto whole = ReadResultTable(write(good, QStringLiteral("up.skd")));
    for (const Damaged &d : DamagedCopies(good, CipherPage, {600}, 3, 6)) {
        SCOPED_TRACE(d.what);
        const auto rows = ReadResultTable(write(d.bytes, QStringLiteral("up.skd")));
        if (rows && whole) {
            ASSERT_EQ(rows->size(), whole->size());
            for (qsizetype i = 0; i < rows->size(); ++i)
                EXPECT_EQ((*rows)[i].QO, (*whole)[i].QO);
        }
        EXPECT_TRUE(!rows || whole);
    }
}

TEST_F(DamagedFile, JetFilesAreRefusedOrReadWhole)
{
    const QString fixtures = QStringLiteral(RUZIV_SHARED_DIR "/fixtures/jet/");
    const QByteArray good = Bytes(fixtures + QStringLiteral("pond_current.skd"));
    if (good.isEmpty())
        GTEST_SKIP() << "fixtures not present beside the repository";
    db::OpenStatus status;
    const QJsonObject whole = ReadCaseFileTables(write(good), &status);
    ASSERT_EQ(status, db::OpenStatus::Ok);
    // Structural damage: page headers flipped, pages zeroed and swapped, ends cut off. (A Jet page
    // carries no checksum: a flipped byte inside a stored number cannot be seen by any reader.)
    const auto copies = DamagedCopies(good, JetPage, {0, 5}, 20, 15);
    for (const Damaged &d : copies) {
        SCOPED_TRACE(d.what);
        const QJsonObject read = ReadCaseFileTables(write(d.bytes), &status);
        if (status == db::OpenStatus::Ok) {
            EXPECT_EQ(read, whole);
        }
    }
}
