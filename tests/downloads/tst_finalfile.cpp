// The end of a download: what is under its name is whole, whatever ends the program or fills the
// disk meanwhile.
#include "DownloadEnd.h"
#include "DownloadList.h"
#include "DownloadStage.h"
#include "FileFaults.h"
#include "FileWriter.h"
#include "FinalFile.h"
#include "SmallDisk.h"
#include "TempAppFolder.h"
#include "Unlogged.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Problem = Download::Problem;

class tst_finalfile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }
    void getsItsName();
    void neverOverAFile();
    void neverToBeExecuted_data();
    void neverToBeExecuted();
    void permissionsAreThoseOfOtherFiles();
    void marks_data();
    void marks();
    void wrongLength_data();
    void wrongLength();
    void badNames_data();
    void badNames();
    void folderGone();
    void folderNotToBeWrittenTo();
    void noFileInTheStage();
    void withoutARenamingThatReplacesNothing_data();
    void withoutARenamingThatReplacesNothing();
    void failedStepLeavesNothingUnderTheName_data();
    void failedStepLeavesNothingUnderTheName();
    void killedAtAnyStep();
    void theListIsTold();
    void noNameBeforeTheListHasIt();
    void failureKeepsWhatIsOfUse_data();
    void failureKeepsWhatIsOfUse();
    void leavingWaitsForTheEnd();
    void leavingDoesNotWaitForTheListsFile();

private:
    QString place() const { return m_folder->file(u"Profiles"_s); }
    QString path(const QString &name) const { return place() + u'/' + name; }
    QStringList entries() const
    {
        return QDir(place()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                       | QDir::NoDotAndDotDot);
    }
    static bool write(const QString &path, const QByteArray &bytes)
    {
        return bool(FileWriter::write(path, bytes));
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Download download(const QString &name) const
    {
        Download result;
        result.id = DownloadList::newId();
        result.name = name;
        result.folder = place();
        result.address = QUrl(u"https://user:word@example.com/x?a=b#c"_s);
        result.page = QUrl(u"https://other.example/page#there"_s);
        return result;
    }
    FinalFile::Result place(const Download &download, const QByteArray &bytes = "bytes") const
    {
        const DownloadStage stage(download.folder);
        if (!write(stage.file(), bytes))
            return {{}, Problem::Other, u"no stage"_s};
        return FinalFile::place(download, stage);
    }
    static QByteArray mark(const QString &path, const char *name)
    {
        QByteArray value(4096, 0);
        const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(),
                                        size_t(value.size()));
        return size < 0 ? QByteArray("none") : value.first(size);
    }

    std::unique_ptr<TempAppFolder> m_folder;
    const Unlogged m_unlogged;
};

void tst_finalfile::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    QVERIFY(m_folder->isValid());
}

void tst_finalfile::getsItsName()
{
    const FinalFile::Result result = place(download(u"file.bin"_s));
    QCOMPARE(result.problem, Problem::None);
    QCOMPARE(result.name, u"file.bin"_s);
    QCOMPARE(result.size, 5);
    QCOMPARE(read(path(u"file.bin"_s)), "bytes");
    QCOMPARE(entries(), QStringList(u"file.bin"_s));
}

void tst_finalfile::neverOverAFile()
{
    QVERIFY(write(path(u"a.tar.gz"_s), "mine"));
    QVERIFY(QDir().mkpath(path(u"a (1).tar.gz"_s)));
    QVERIFY(QFile::link(u"/nowhere/at/all"_s, path(u"a (2).tar.gz"_s)));
    QCOMPARE(place(download(u"a.tar.gz"_s)).name, u"a (3).tar.gz"_s);
    QCOMPARE(read(path(u"a.tar.gz"_s)), "mine");
    QVERIFY(QFileInfo(path(u"a (2).tar.gz"_s)).isSymLink());
    QCOMPARE(read(path(u"a (3).tar.gz"_s)), "bytes");
}

void tst_finalfile::neverToBeExecuted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("desktop file") << u"game.desktop"_s
                                  << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n");
    QTest::newRow("script") << u"install.sh"_s << QByteArray("#!/bin/sh\necho x\n");
    QTest::newRow("AppImage") << u"Tool.AppImage"_s
                              << QByteArray("\x7f"
                                            "ELF\x02\x01\x01"
                                            "AI\x02");
}

/// However the bytes came into the stage.
void tst_finalfile::neverToBeExecuted()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const DownloadStage stage(place());
    QVERIFY(write(stage.file(), bytes));
    QCOMPARE(::chmod(QFile::encodeName(stage.file()).constData(), 04777), 0);
    QCOMPARE(FinalFile::place(download(name), stage).name, name);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path(name)).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07111, 0U);
    QCOMPARE(read(path(name)), bytes);
}

void tst_finalfile::permissionsAreThoseOfOtherFiles()
{
    QVERIFY(write(path(u"other"_s), "x"));
    const DownloadStage stage(place());
    QVERIFY(write(stage.file(), "x"));
    QVERIFY(QFile::setPermissions(stage.file(), QFile::ReadOwner));
    QCOMPARE(FinalFile::place(download(u"file"_s), stage).problem, Problem::None);
    QCOMPARE(QFile::permissions(path(u"file"_s)), QFile::permissions(path(u"other"_s)));
}

void tst_finalfile::marks_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<bool>("leavesTrace");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QByteArray>("referrer");
    const QUrl address(u"https://user:word@example.com/x?a=b#c"_s);
    const QUrl page(u"https://other.example/page#there"_s);
    QTest::newRow("both") << address << page << true << QByteArray("https://example.com/x?a=b")
                          << QByteArray("https://other.example/page");
    QTest::newRow("unknown page") << address << QUrl() << true
                                  << QByteArray("https://example.com/x?a=b") << QByteArray("none");
    QTest::newRow("kept out of the history")
        << address << page << false << QByteArray("none") << QByteArray("none");
    QTest::newRow("made by a page")
        << QUrl(u"blob:https://example.com/1-2"_s) << page << true << QByteArray("none")
        << QByteArray("https://other.example/page");
    QTest::newRow("without an end")
        << QUrl(u"https://example.com/"_s + u"x"_s.repeated(9000)) << page << true
        << QByteArray("none") << QByteArray("https://other.example/page");
}

void tst_finalfile::marks()
{
    QFETCH(QUrl, address);
    QFETCH(QUrl, page);
    QFETCH(bool, leavesTrace);
    const DownloadStage stage(place());
    QVERIFY(write(stage.file(), "x"));
    if (::setxattr(QFile::encodeName(stage.file()).constData(), "user.xdg.origin.url", "before", 6,
                   0)
        != 0)
        QSKIP("The disk keeps no attributes.");
    Download entry = download(u"file"_s);
    entry.address = address;
    entry.page = page;
    entry.leavesTrace = leavesTrace;
    QCOMPARE(FinalFile::place(entry, stage).problem, Problem::None);
    QTEST(mark(path(u"file"_s), "user.xdg.origin.url"), "origin");
    QTEST(mark(path(u"file"_s), "user.xdg.referrer.url"), "referrer");
}

void tst_finalfile::wrongLength_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("less came") << qint64(6);
    QTest::newRow("more came") << qint64(4);
    QTest::newRow("any came") << qint64(0);
}

void tst_finalfile::wrongLength()
{
    QFETCH(qint64, size);
    Download entry = download(u"file"_s);
    entry.size = size;
    const FinalFile::Result result = place(entry);
    QCOMPARE(result.problem, Problem::WrongLength);
    QCOMPARE(result.size, 5);
    QVERIFY(result.name.isEmpty());
    QCOMPARE(entries(), QStringList());
}

/// They come from the list's file, too, which anybody may have written.
void tst_finalfile::badNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("given");
    QTest::newRow("above") << u"../../x"_s << u"x"_s;
    QTest::newRow("elsewhere") << u"/etc/x"_s << u"etc x"_s;
    QTest::newRow("hidden") << u".bashrc"_s << u"bashrc"_s;
    QTest::newRow("none") << QString() << u"download"_s;
    QTest::newRow("turned round") << u"a\u202enib.exe"_s << u"anib.exe"_s;
    QTest::newRow("long") << u"x"_s.repeated(300) + u".bin"_s << u"x"_s.repeated(251) + u".bin"_s;
}

void tst_finalfile::badNames()
{
    QFETCH(QString, name);
    const FinalFile::Result result = place(download(name));
    QTEST(result.name, "given");
    QCOMPARE(entries(), QStringList(result.name));
    const FinalFile::Result second = place(download(name));
    QVERIFY(second.name.contains(u" (1)"_s));
    QVERIFY(second.name.toUtf8().size() <= 255);
}

void tst_finalfile::folderGone()
{
    const Download entry = download(u"file"_s);
    const DownloadStage stage(place());
    QVERIFY(stage.isThere());
    QVERIFY(write(stage.file(), "bytes"));
    QVERIFY(QDir().rename(place(), m_folder->file(u"Elsewhere"_s)));
    QVERIFY(!stage.isThere());
    QCOMPARE(FinalFile::place(entry, stage).problem, Problem::FolderGone);
    QVERIFY(!QFileInfo::exists(place()));
    QVERIFY(QDir().mkpath(stage.path()));
    QVERIFY(!stage.isThere());
}

void tst_finalfile::folderNotToBeWrittenTo()
{
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("Only the superuser can mount a disk.");
    Download entry = download(u"file"_s);
    entry.folder = disk.path();
    const DownloadStage stage(disk.path());
    QVERIFY(write(stage.file(), "bytes"));
    QVERIFY(disk.makeReadOnly());
    QCOMPARE(FinalFile::place(entry, stage).problem, Problem::NotAllowed);
    QVERIFY(!QFileInfo::exists(disk.path() + u"/file"_s));
    QCOMPARE(read(stage.arrived()), "bytes");
}

void tst_finalfile::noFileInTheStage()
{
    const DownloadStage stage(place());
    QVERIFY(write(path(u"mine"_s), "mine"));
    QVERIFY(QFile::link(path(u"mine"_s), stage.file()));
    QCOMPARE(FinalFile::place(download(u"file"_s), stage).problem, Problem::WriteError);
    QVERIFY(QFile::remove(stage.file()));
    QVERIFY(QDir().mkpath(stage.file()));
    QCOMPARE(FinalFile::place(download(u"file"_s), stage).problem, Problem::WriteError);
    QVERIFY(!QFileInfo::exists(path(u"file"_s)));
}

void tst_finalfile::withoutARenamingThatReplacesNothing_data()
{
    QTest::addColumn<int>("lack");
    QTest::newRow("renaming") << int(FileFaults::NewNames);
    QTest::newRow("renaming and links") << int(FileFaults::NewNames | FileFaults::Links);
}

void tst_finalfile::withoutARenamingThatReplacesNothing()
{
    QFETCH(int, lack);
    QVERIFY(write(path(u"file"_s), "mine"));
    FileFaults::setLack(lack);
    const FinalFile::Result result = place(download(u"file"_s));
    FileFaults::setLack(FileFaults::None);
    QCOMPARE(result.name, u"file (1)"_s);
    QCOMPARE(read(path(u"file"_s)), "mine");
    QCOMPARE(read(path(u"file (1)"_s)), "bytes");
}

void tst_finalfile::failedStepLeavesNothingUnderTheName_data()
{
    QTest::addColumn<FileFaults::Kind>("kind");
    QTest::newRow("one step") << FileFaults::Kind::Fail;
    QTest::newRow("all from one on") << FileFaults::Kind::ReadOnly;
}

void tst_finalfile::failedStepLeavesNothingUnderTheName()
{
    QFETCH(FileFaults::Kind, kind);
    int failures = 0;
    for (int at = 1;; ++at) {
        const QString name = u"file%1"_s.arg(at);
        const DownloadStage stage(place());
        QVERIFY(write(stage.file(), "bytes"));
        FileFaults::arm(kind, at);
        const FinalFile::Result result = FinalFile::place(download(name), stage);
        const bool reached = FileFaults::disarm();
        const bool isDone = result.problem == Problem::None;
        QCOMPARE(read(path(name)), isDone ? QByteArray("bytes") : QByteArray());
        QCOMPARE(QFileInfo::exists(path(name)), isDone);
        QCOMPARE(stage.arrived().isEmpty(), isDone);
        if (!isDone)
            QVERIFY(!result.detail.isEmpty());
        failures += isDone ? 0 : 1;
        if (!reached)
            break;
    }
    QVERIFY2(failures >= 3, qPrintable(QString::number(failures)));
}

void tst_finalfile::killedAtAnyStep()
{
    QSet<QByteArray> seen;
    int kills = 0;
    for (int at = 1;; ++at) {
        const QString name = u"file%1"_s.arg(at);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            DownloadStage stage(place());
            if (!write(stage.file(), "bytes"))
                ::_exit(1);
            FileFaults::arm(FileFaults::Kind::Kill, at);
            const bool isDone = FinalFile::place(download(name), stage).problem == Problem::None;
            ::_exit(isDone ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        seen.insert(QFileInfo::exists(path(name)) ? read(path(name)) : QByteArray("nothing"));
        if (WEXITSTATUS(status) != FileFaults::killed) {
            QCOMPARE(WEXITSTATUS(status), 0);
            break;
        }
        ++kills;
    }
    QCOMPARE(seen, QSet<QByteArray>({"nothing", "bytes"}));
    QVERIFY2(kills >= 4, qPrintable(QString::number(kills)));
}

void tst_finalfile::theListIsTold()
{
    const Download entry = download(u"file"_s);
    downloadList().add(entry, nullptr);
    auto stage = std::make_unique<DownloadStage>(place());
    QVERIFY(write(stage->file(), "bytes"));
    QVERIFY(DownloadEnd::begin(entry.id, std::move(stage)));
    QCOMPARE(downloadList().find(entry.id)->state, Download::State::Finishing);
    QTRY_COMPARE(downloadList().find(entry.id)->state, Download::State::Done);
    const Download done = *downloadList().find(entry.id);
    QCOMPARE(done.size, 5);
    QCOMPARE(done.received, 5);
    QVERIFY(done.ended.isValid());
    QVERIFY(done.stage.isEmpty());
    QCOMPARE(entries(), QStringList(u"file"_s));
    QVERIFY(!DownloadEnd::begin(u"unknown"_s, std::make_unique<DownloadStage>(place())));
}

void tst_finalfile::noNameBeforeTheListHasIt()
{
    Download entry = download(u"file"_s);
    entry.isRepeatable = false;
    downloadList().add(entry, nullptr);
    std::function<void()> goOn;
    Download recorded;
    downloadList().setRecord([&](const QString &id, const std::function<void()> &then) {
        recorded = *downloadList().find(id);
        goOn = then;
    });
    auto stage = std::make_unique<DownloadStage>(place());
    const QString whole = stage->path();
    QVERIFY(write(stage->file(), "bytes"));
    QVERIFY(DownloadEnd::begin(entry.id, std::move(stage)));
    downloadList().setRecord({});
    QCOMPARE(recorded.state, Download::State::Finishing);
    QCOMPARE(recorded.stage, whole);
    QCOMPARE(entries(), QStringList(QFileInfo(whole).fileName()));
    goOn();
    QTRY_COMPARE(downloadList().find(entry.id)->state, Download::State::Done);
    QCOMPARE(entries(), QStringList(u"file"_s));
    // That it has ended is known by now.
    goOn();
}

void tst_finalfile::failureKeepsWhatIsOfUse_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("stays");
    QTest::newRow("less came") << qint64(6) << true;
    QTest::newRow("more came") << qint64(4) << false;
}

void tst_finalfile::failureKeepsWhatIsOfUse()
{
    QFETCH(qint64, size);
    QFETCH(bool, stays);
    Download entry = download(u"file"_s);
    entry.size = size;
    downloadList().add(entry, nullptr);
    auto stage = std::make_unique<DownloadStage>(place());
    QVERIFY(write(stage->file(), "bytes"));
    DownloadEnd::begin(entry.id, std::move(stage));
    QTRY_COMPARE(downloadList().find(entry.id)->state, Download::State::Failed);
    const Download failed = *downloadList().find(entry.id);
    QCOMPARE(failed.problem, Problem::WrongLength);
    QCOMPARE(!failed.stage.isEmpty(), stays);
    QCOMPARE(entries().size(), stays ? 1 : 0);
    if (stays)
        QCOMPARE(read(DownloadStage::take(failed.stage)->arrived()), "bytes");
    QCOMPARE(entries(), QStringList());
}

void tst_finalfile::leavingWaitsForTheEnd()
{
    const Download entry = download(u"file"_s);
    downloadList().add(entry, nullptr);
    auto stage = std::make_unique<DownloadStage>(place());
    QVERIFY(write(stage->file(), "bytes"));
    DownloadEnd::begin(entry.id, std::move(stage));
    downloadList().leaveAll();
    QCOMPARE(downloadList().find(entry.id)->state, Download::State::Done);
    QCOMPARE(read(path(u"file"_s)), "bytes");
}

void tst_finalfile::leavingDoesNotWaitForTheListsFile()
{
    const Download entry = download(u"file"_s);
    downloadList().add(entry, nullptr);
    downloadList().setRecord([](const QString &, const std::function<void()> &) {});
    auto stage = std::make_unique<DownloadStage>(place());
    QVERIFY(write(stage->file(), "bytes"));
    DownloadEnd::begin(entry.id, std::move(stage));
    downloadList().setRecord({});
    downloadList().leaveAll();
    QCOMPARE(downloadList().find(entry.id)->state, Download::State::Done);
    QCOMPARE(read(path(u"file"_s)), "bytes");
}

QTEST_GUILESS_MAIN(tst_finalfile)
#include "tst_finalfile.moc"
