#include "AppFolder.h"
#include "FileFaults.h"
#include "SmallDisk.h"
#include "TempAppFolder.h"
#include "VisitFile.h"
#include "VisitHistory.h"
#include "VisitRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 start = 1'795'396'805; // 2026-11-23T01:20:05Z

QByteArray line(const QByteArray &time, const QByteArray &address, const QByteArray &title)
{
    return time + '\t' + address + '\t' + title + '\n';
}
}

/// The pages visited, in their file and in memory.
class tst_visithistory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneLineAVisit();
    void titleOfAPageThatWasJustVisited();
    void whatIsNotKept_data();
    void whatIsNotKept();
    void titlesAreOneLine_data();
    void titlesAreOneLine();
    void readsWhatWasWritten();
    void oldLinesStayAsTheyAre();
    void hostileFiles_data();
    void hostileFiles();
    void hugeFile();
    void fullDiskIsLoggedOnce();
    void findsWords_data();
    void findsWords();
    void oftenAndLatelyFirst();
    void aVisitMovesItsPageUp();
    void erasesPages();
    void erasesASite();
    void erasesATime();
    void erasesAll();
    void erasesAllOfAFileTooLargeToBeRead();
    void erasesWhatIsNotWrittenYet();
    void erasingThatFailsLosesNothing();
    void killedWhileErasing();
    void fileChangedOutside();
    void recorderKeepsAPace();
    void recorderForgetsWhatIsDeleted();
    void recorderTellsTheSamePageOnce();
    void recorderTellsTitles();

private:
    QByteArray file() const { return m_folder->read(u"AppData/History.txt"_s); }
    bool put(const QByteArray &bytes) const
    {
        return m_folder->write(u"AppData/History.txt"_s, bytes);
    }
    void make() { m_history = std::make_unique<VisitHistory>(VisitFile::path()); }
    void load() const
    {
        m_history->refresh();
        m_history->flush();
    }
    QStringList found(const QString &typed) const
    {
        QStringList addresses;
        const VisitIndex &index = m_history->index();
        for (const int number : index.best(typed, 100))
            addresses.append(QString::fromUtf8(index.page(number).address));
        return addresses;
    }
    WriteResult erase(const VisitErasure &erasure) const
    {
        std::optional<WriteResult> came;
        m_history->erase(erasure, [&came](const WriteResult &result) { came = result; });
        m_history->flush();
        return came.value_or(WriteResult(WriteResult::Failure::Refused, u"no answer"_s));
    }

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<VisitHistory> m_history;
};

void tst_visithistory::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    QVERIFY(m_folder->isValid());
    make();
}

void tst_visithistory::cleanup()
{
    m_history.reset();
    m_folder.reset();
}

void tst_visithistory::oneLineAVisit()
{
    m_history->note({start, u"http://one/"_s, u"One"_s});
    m_history->note({start + 1, u"https://two/a?b#c"_s, u"Zw\u00F6lf"_s});
    m_history->flush();
    QCOMPARE(file(),
             line("2026-11-23T01:20:05Z", "http://one/", "One")
                 + line("2026-11-23T01:20:06Z", "https://two/a?b#c", "Zw\xC3\xB6lf"));
    m_history->note({start + 2, u"file:///home/me/a.html"_s, {}});
    m_history.reset();
    QVERIFY(file().endsWith(line("2026-11-23T01:20:07Z", "file:///home/me/a.html", "")));
    QVERIFY(!VisitHistory::current());
}

void tst_visithistory::titleOfAPageThatWasJustVisited()
{
    m_history->note({start, u"http://one/"_s, {}});
    m_history->setTitle(u"http://one/"_s, u"One"_s);
    m_history->flush();
    QCOMPARE(file(), line("2026-11-23T01:20:05Z", "http://one/", "One"));
    load();
    m_history->setTitle(u"http://one/"_s, u"Later"_s);
    QCOMPARE(found(u"later"_s), QStringList{u"http://one/"_s});
    m_history->setTitle(u"http://never/"_s, u"Never"_s);
    QCOMPARE(found(u"never"_s), QStringList());
}

void tst_visithistory::whatIsNotKept_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kept");
    const auto row = [](const char *name, const QString &address, const QString &kept) {
        QTest::newRow(name) << address << kept;
    };
    row("empty page", u"about:blank"_s, {});
    row("data", u"data:text/html,x"_s, {});
    row("script", u"javascript:alert(1)"_s, {});
    row("blob", u"blob:http://one/1"_s, {});
    row("source", u"view-source:http://one/"_s, {});
    row("engine", u"chrome://version"_s, {});
    row("error", u"chrome-error://chromewebdata/"_s, {});
    row("password", u"http://me:secret@one/a"_s, u"http://one/a"_s);
    row("user", u"https://token@one/"_s, u"https://one/"_s);
    row("control characters", u"http://one/a\tb\nc"_s, u"http://one/a%09b%0Ac"_s);
    row("letters", u"http://one/\u00F6"_s, u"http://one/%C3%B6"_s);
    row("longest", u"http://one/"_s + QString(3989, u'x'), u"http://one/"_s + QString(3989, u'x'));
    row("too long", u"http://one/"_s + QString(3990, u'x'), {});
    row("huge", u"http://one/"_s + QString(10'000'000, u'x'), {});
}

void tst_visithistory::whatIsNotKept()
{
    QFETCH(QString, address);
    QFETCH(QString, kept);
    m_history->note({start, address, u"Title"_s});
    m_history->flush();
    QCOMPARE(file(),
             kept.isEmpty() ? QByteArray() : line("2026-11-23T01:20:05Z", kept.toUtf8(), "Title"));
    QVERIFY(!file().contains("secret"));
}

void tst_visithistory::titlesAreOneLine_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kept");
    QTest::newRow("line breaks") << u"a\nb\r\nc\td\u2028e\u0085f"_s << u"a b c d e f"_s;
    QTest::newRow("nothing") << u" \n\t "_s << QString();
    QTest::newRow("zero") << QString(u"a"_s + QChar(0) + u"b"_s) << u"a b"_s;
    QTest::newRow("a false line") << u"x\n2026-11-23T01:20:05Z\thttp://false/\tFalse"_s
                                  << u"x 2026-11-23T01:20:05Z http://false/ False"_s;
    QTest::newRow("to the left") << u"\u05D0\u202Eb"_s << u"\u05D0\u202Eb"_s;
    QTest::newRow("long") << QString(600, u'x') << QString(500, u'x');
    QTest::newRow("huge") << QString(10'000'000, u'x') << QString(500, u'x');
    QTest::newRow("cut in a pair")
        << QString(QString(499, u'x') + u"\U0001F600"_s) << QString(499, u'x');
}

void tst_visithistory::titlesAreOneLine()
{
    QFETCH(QString, title);
    QFETCH(QString, kept);
    m_history->note({start, u"http://one/"_s, title});
    m_history->flush();
    QCOMPARE(file(), line("2026-11-23T01:20:05Z", "http://one/", kept.toUtf8()));
    load();
    QCOMPARE(m_history->index().pageCount(), 1);
    QCOMPARE(QString::fromUtf8(m_history->index().page(0).title), kept);
}

void tst_visithistory::readsWhatWasWritten()
{
    m_history->note({start, u"http://one/"_s, u"One"_s});
    m_history->note({start + 5, u"http://two/"_s, u"Two"_s});
    m_history->note({start + 9, u"http://one/"_s, u"One again"_s});
    m_history.reset();
    make();
    QVERIFY(!m_history->isLoaded());
    QSignalSpy changed(m_history.get(), &VisitHistory::changed);
    load();
    QVERIFY(m_history->isLoaded());
    QCOMPARE(changed.size(), 1);
    const VisitIndex &index = m_history->index();
    QCOMPARE(index.pageCount(), 2);
    QCOMPARE(index.stays().size(), 3U);
    QCOMPARE(index.page(0).title, "One again"_ba);
    QCOMPARE(index.page(0).last, start + 9);
    QCOMPARE(index.stays().at(1).time, start + 5);
}

void tst_visithistory::oldLinesStayAsTheyAre()
{
    const QByteArray old = line("2026-11-23T01:20:05Z", "http://one/", "One") + "my own words\n"
        + "2026-11-23T01:20:06Z\thttp://to";
    QVERIFY(put(old));
    m_history->note({start + 2, u"http://three/"_s, u"Three"_s});
    m_history->flush();
    QCOMPARE(file(), old + '\n' + line("2026-11-23T01:20:07Z", "http://three/", "Three"));
    // The half line is one of an address that is none of a page that was visited, but reads so.
    QVERIFY(erase(VisitErasure::ofPages({"http://one/"})));
    QCOMPARE(file(),
             "my own words\n2026-11-23T01:20:06Z\thttp://to\n"
                 + line("2026-11-23T01:20:07Z", "http://three/", "Three"));
}

void tst_visithistory::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("line feeds") << QByteArray(100'000, '\n');
    QTest::newRow("zeros") << QByteArray(1'000'000, '\0');
    QByteArray sixteen = QByteArray("\xFF\xFE");
    for (const char c : line("2026-11-23T01:20:05Z", "http://one/", "One"))
        sixteen += QByteArray(1, c) + '\0';
    QTest::newRow("sixteen bits") << sixteen;
    QTest::newRow("half a line") << "2026-11-23T01:20:05Z\thttp://one/\tOne"_ba;
    QTest::newRow("no date") << line("2026-02-30T01:20:05Z", "http://one/", "One");
    QTest::newRow("no digits") << line("2026-1x-23T01:20:05Z", "http://one/", "One");
    QTest::newRow("no time") << line("2026-11-23T24:20:05Z", "http://one/", "One");
    QTest::newRow("script") << line("2026-11-23T01:20:05Z", "javascript:alert(1)", "One");
    QTest::newRow("blank in it") << line("2026-11-23T01:20:05Z", "http://one/ two", "One");
    QTest::newRow("no UTF-8") << line("2026-11-23T01:20:05Z", "http://one/\xFF", "One");
    QTest::newRow("long address") << line("2026-11-23T01:20:05Z",
                                          "http://" + QByteArray(1'000'000, 'x'), "One");
}

void tst_visithistory::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(put(bytes));
    load();
    QCOMPARE(m_history->index().pageCount(), 0);
    QCOMPARE(found(u"one"_s), QStringList());
    QCOMPARE(file(), bytes);
}

void tst_visithistory::hugeFile()
{
    // More than is read, with a title that is longer than any that is written, and no UTF-8.
    QByteArray bytes;
    bytes.reserve(130'100'000);
    for (int i = 0; bytes.size() < 130'000'000; ++i)
        bytes += line("2026-11-23T01:20:05Z", "http://one/" + QByteArray::number(i),
                      QByteArray(100'000, '\xFF'));
    bytes += line("2026-11-23T01:20:06Z", "http://last/", "Last");
    QVERIFY(put(bytes));
    load();
    QCOMPARE(found(u"last"_s), QStringList{u"http://last/"_s});
    const VisitIndex &index = m_history->index();
    QVERIFY(index.pageCount() > 900 && index.pageCount() < 1100);
    for (int number = 0; number < index.pageCount(); ++number)
        QVERIFY(index.page(number).title.size() <= 2000);
}

void tst_visithistory::fullDiskIsLoggedOnce()
{
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("Only the superuser can mount a small disk.");
    const QString path = disk.path() + u"/History.txt"_s;
    QFile filler(disk.path() + u"/filler"_s);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) == 4096) { }
    m_history = std::make_unique<VisitHistory>(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot write the visits"_s));
    QTest::failOnWarning(QRegularExpression(u"."_s));
    for (int i = 0; i < 3; ++i) {
        m_history->note({start + i, u"http://one/%1"_s.arg(i), {}});
        m_history->flush();
    }
    load();
    QCOMPARE(found(u"one"_s).size(), 3);
    // They are written as soon as there is room.
    QVERIFY(filler.resize(0));
    filler.close();
    m_history.reset();
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().count('\n'), 3);
}

void tst_visithistory::findsWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isFound");
    const auto row = [](const QString &typed, bool isFound) {
        QTest::newRow(qPrintable(typed)) << typed << isFound;
    };
    row(u"weather"_s, true);
    row(u"WEATHER"_s, true);
    row(u"eather"_s, true);
    row(u"example wea"_s, true);
    row(u"wea example"_s, true);
    row(u"  wea   berl "_s, true);
    row(u"http://www.exa"_s, true);
    row(u"\u00FCbersicht"_s, true);
    row(u"\u00DCBER"_s, true);
    row(u"stra%C3%9Fe"_s, true);
    row(u"stra\u00DFe"_s, true);
    row(u"w"_s, true);
    row(u"weather paris"_s, false);
    row(u"rehtaew"_s, false);
    row(u"zz"_s, false);
    row(u""_s, false);
    row(u"  "_s, false);
    row(u"http://"_s, false);
    row(QString(1'000'000, u'w'), false);
}

void tst_visithistory::findsWords()
{
    QFETCH(QString, typed);
    QFETCH(bool, isFound);
    m_history->note(
        {start, u"http://www.example.org/Berlin/Stra%C3%9Fe"_s, u"Weather: \u00DCbersicht"_s});
    load();
    QCOMPARE(found(typed).size(), isFound ? 1 : 0);
}

void tst_visithistory::oftenAndLatelyFirst()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    constexpr qint64 day = 24 * 60 * 60;
    const auto visit = [&](const QString &name, qint64 days, int times) {
        for (int i = 0; i < times; ++i)
            m_history->note({now - days * day, u"http://%1/"_s.arg(name), {}});
    };
    visit(u"old"_s, 400, 9);
    visit(u"quarter"_s, 80, 5);
    visit(u"today"_s, 0, 1);
    visit(u"month"_s, 30, 4);
    visit(u"weeks"_s, 13, 3);
    visit(u"daily"_s, 1, 5);
    load();
    QCOMPARE(found(u"/"_s),
             QStringList({u"http://daily/"_s, u"http://weeks/"_s, u"http://month/"_s,
                          u"http://quarter/"_s, u"http://today/"_s, u"http://old/"_s}));
}

void tst_visithistory::aVisitMovesItsPageUp()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    load();
    for (const char *name : {"http://a/", "http://b/", "http://c/"})
        m_history->note({now, QString::fromLatin1(name), {}});
    QCOMPARE(found(u"/"_s).first(), u"http://a/"_s);
    m_history->note({now, u"http://c/"_s, {}});
    QCOMPARE(found(u"/"_s), QStringList({u"http://c/"_s, u"http://a/"_s, u"http://b/"_s}));
    m_history->note({now, u"http://b/"_s, {}});
    m_history->note({now, u"http://b/"_s, {}});
    QCOMPARE(found(u"/"_s), QStringList({u"http://b/"_s, u"http://c/"_s, u"http://a/"_s}));
    m_history->note({now + 1, u"http://d/"_s, {}});
    QCOMPARE(found(u"/"_s).size(), 4);
}

void tst_visithistory::erasesPages()
{
    const QByteArray other = line("2026-11-23T01:20:06Z", "http://two/", "Two");
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://one/", "One") + other
                + line("2026-11-23T01:20:07Z", "http://one/", "One")));
    load();
    QVERIFY(erase(VisitErasure::ofPages({"http://one/", "http://none/"})));
    QCOMPARE(file(), other);
    QCOMPARE(found(u"one"_s), QStringList());
    QCOMPARE(found(u"two"_s), QStringList{u"http://two/"_s});
    // Its title still comes from a window that shows it.
    m_history->setTitle(u"http://one/"_s, u"One, again"_s);
    m_history->flush();
    QCOMPARE(file(), other);
    QCOMPARE(found(u"one"_s), QStringList());
}

void tst_visithistory::erasesASite()
{
    const QByteArray kept = line("2026-11-23T01:20:06Z", "http://one.example.org/", "")
        + line("2026-11-23T01:20:06Z", "http://other/?one.example", "")
        + line("2026-11-23T01:20:06Z", "file:///one.example", "");
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://one.example/", "") + kept
                + line("2026-11-23T01:20:07Z", "https://ONE.example:8080/a", "")));
    QCOMPARE(VisitErasure::hostOf("https://ONE.example:8080/a"), "one.example"_ba);
    QVERIFY(erase(VisitErasure::ofSite("one.example")));
    QCOMPARE(file(), kept);
}

void tst_visithistory::erasesATime()
{
    const QByteArray first = line("2026-11-23T01:20:05Z", "http://one/", "");
    const QByteArray second = line("2026-11-23T01:20:06Z", "http://two/", "");
    const QByteArray third = line("2026-11-23T01:20:07Z", "http://three/", "");
    QVERIFY(put(first + second + third));
    QVERIFY(erase(VisitErasure::between(start + 1, start + 2)));
    QCOMPARE(file(), first + third);
    QVERIFY(erase(VisitErasure::before(start + 2)));
    QCOMPARE(file(), third);
}

void tst_visithistory::erasesAll()
{
    QVERIFY(erase(VisitErasure::ofAll()));
    QVERIFY(!m_folder->exists(u"AppData/History.txt"_s));
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://one/", "") + "my own words\nhalf"));
    load();
    QVERIFY(erase(VisitErasure::ofAll()));
    QCOMPARE(file(), QByteArray(""));
    QCOMPARE(m_history->index().pageCount(), 0);
}

/// A page that changes its address all the time can make it so.
void tst_visithistory::erasesAllOfAFileTooLargeToBeRead()
{
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://one/", "")));
    QVERIFY(QFile::resize(m_folder->file(u"AppData/History.txt"_s), 300LL * 1024 * 1024));
    QVERIFY(erase(VisitErasure::ofAll()));
    QCOMPARE(file(), QByteArray(""));
}

void tst_visithistory::erasesWhatIsNotWrittenYet()
{
    load();
    m_history->note({start, u"http://one/"_s, {}});
    m_history->note({start, u"http://two/"_s, {}});
    QVERIFY(erase(VisitErasure::ofPages({"http://one/"})));
    QCOMPARE(file(), line("2026-11-23T01:20:05Z", "http://two/", ""));
    QCOMPARE(found(u"/"_s), QStringList{u"http://two/"_s});
}

void tst_visithistory::erasingThatFailsLosesNothing()
{
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("Only the superuser can mount a small disk.");
    const QString path = disk.path() + u"/History.txt"_s;
    m_history = std::make_unique<VisitHistory>(path);
    m_history->note({start, u"http://one/"_s, {}});
    m_history->note({start, u"http://two/"_s, {}});
    m_history->flush();
    load();
    QVERIFY(disk.makeReadOnly());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot write"_s));
    QVERIFY(!erase(VisitErasure::ofPages({"http://one/"})));
    QCOMPARE(found(u"/"_s).size(), 2);
}

/// All is there or just what was to be left, and what comes next is added to it.
void tst_visithistory::killedWhileErasing()
{
    const QByteArray two = line("2026-11-23T01:20:06Z", "http://two/", "Two");
    const QByteArray both = line("2026-11-23T01:20:05Z", "http://one/", "One") + two;
    int finished = 0;
    for (int at = 1; at < 40; ++at) {
        QVERIFY(put(both));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FileFaults::arm(FileFaults::Kind::Kill, at);
            ::_exit(VisitFile::erase(VisitFile::path(), VisitErasure::ofSite("one")) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        finished += status == 0;
        QVERIFY(file() == both || file() == two);
        QVERIFY(VisitFile::append(VisitFile::path(), {{start, u"http://three/"_s, {}}}));
        QVERIFY(file().endsWith(two + line("2026-11-23T01:20:05Z", "http://three/", "")));
    }
    QVERIFY(finished > 0 && finished < 39);
}

void tst_visithistory::fileChangedOutside()
{
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://one/", "One")));
    load();
    QSignalSpy changed(m_history.get(), &VisitHistory::changed);
    load();
    QCOMPARE(changed.size(), 0);
    QVERIFY(put(line("2026-11-23T01:20:05Z", "http://another/", "Another")));
    load();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(found(u"/"_s), QStringList{u"http://another/"_s});
    QVERIFY(QFile::remove(VisitFile::path()));
    load();
    QCOMPARE(found(u"/"_s), QStringList());
    m_history->note({start, u"http://new/"_s, {}});
    m_history->flush();
    QCOMPARE(file(), line("2026-11-23T01:20:05Z", "http://new/", ""));
}

void tst_visithistory::recorderKeepsAPace()
{
    load();
    VisitRecorder recorder(nullptr, [] { return start * 1000; });
    for (int i = 0; i < 1000; ++i)
        recorder.addressChanged(u"http://one/#%1"_s.arg(i));
    QCOMPARE(found(u"one"_s), QStringList{u"http://one/#0"_s});
    QTRY_COMPARE(found(u"one"_s), QStringList({u"http://one/#0"_s, u"http://one/#999"_s}));
}

void tst_visithistory::recorderForgetsWhatIsDeleted()
{
    load();
    auto recorder = std::make_unique<VisitRecorder>(nullptr, [] { return start * 1000; });
    recorder->addressChanged(u"http://one/#told"_s);
    recorder->addressChanged(u"http://one/#waits"_s);
    QVERIFY(erase(VisitErasure::ofSite("two")));
    QVERIFY(erase(VisitErasure::ofSite("one")));
    recorder.reset();
    m_history->flush();
    QCOMPARE(file(), QByteArray(""));
    recorder = std::make_unique<VisitRecorder>(nullptr, [] { return start * 1000; });
    recorder->addressChanged(u"http://two/#told"_s);
    recorder->addressChanged(u"http://two/#waits"_s);
    QVERIFY(erase(VisitErasure::ofSite("one")));
    recorder.reset();
    m_history->flush();
    QCOMPARE(file().count('\n'), 2);
}

void tst_visithistory::recorderTellsTheSamePageOnce()
{
    load();
    qint64 now = start * 1000;
    const auto visits = [this] { return int(m_history->index().stays().size()); };
    const auto visit = [&now](VisitRecorder &recorder, const QString &address) {
        recorder.pageCame(address);
        return now;
    };
    auto recorder = std::make_unique<VisitRecorder>(nullptr, [&now] { return now; });
    visit(*recorder, u"http://one/"_s);
    now += 29'000;
    visit(*recorder, u"http://one/"_s);
    // What waits is told as the window goes.
    recorder.reset();
    QCOMPARE(visits(), 1);
    recorder = std::make_unique<VisitRecorder>(nullptr, [&now] { return now; });
    visit(*recorder, u"http://two/"_s);
    now += 30'000;
    visit(*recorder, u"http://two/"_s);
    recorder.reset();
    QCOMPARE(visits(), 3);
    recorder = std::make_unique<VisitRecorder>(nullptr, [&now] { return now; });
    recorder->expectReturn(u"http://three/"_s);
    visit(*recorder, u"http://three/"_s);
    recorder.reset();
    QCOMPARE(visits(), 3);
    recorder = std::make_unique<VisitRecorder>(nullptr, [&now] { return now; });
    recorder->expectReturn(u"http://three/"_s);
    visit(*recorder, u"http://four/"_s);
    recorder.reset();
    QCOMPARE(visits(), 4);
}

void tst_visithistory::recorderTellsTitles()
{
    VisitRecorder recorder(nullptr, [] { return start * 1000; });
    recorder.pageCame(u"http://one/"_s);
    recorder.titleChanged(u"One"_s);
    recorder.pageCame(u"http://two/"_s);
    recorder.titleChanged(u"Two"_s);
    recorder.addressChanged(u"http://two/#a"_s);
    load();
    QCOMPARE(m_history->index().page(0).title, "One"_ba);
    QTRY_COMPARE(m_history->index().pageCount(), 2);
    QCOMPARE(m_history->index().page(1).address, "http://two/#a"_ba);
    QCOMPARE(m_history->index().page(1).title, "Two"_ba);
}

QTEST_GUILESS_MAIN(tst_visithistory)
#include "tst_visithistory.moc"
