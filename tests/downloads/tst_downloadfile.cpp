#include "DownloadFile.h"
#include "DownloadList.h"
#include "FileUpdate.h"
#include "TempAppFolder.h"
#include "Unlogged.h"

#include <QFile>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using State = Download::State;
using Problem = Download::Problem;

namespace {
const QString stage = u"/home/x/.orvane-download-aBcDeFgH"_s;

QString idOf(int number)
{
    return u"%1"_s.arg(number, 32, 16, QLatin1Char('0'));
}

Download one(int number, State state = State::Done)
{
    Download download;
    download.id = idOf(number);
    download.name = u"file %1.bin"_s.arg(number);
    download.folder = u"/home/x"_s;
    download.address = QUrl(u"http://host/file?%1"_s.arg(number));
    download.began = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123 + number, Qt::UTC);
    download.state = state;
    return download;
}

Download full(int number)
{
    Download download = one(number, State::Failed);
    download.name = u"\u00dcber \u65e5\u672c (1).tar.gz"_s;
    download.stage = stage;
    download.page = QUrl(u"https://host/page?a=b%20c"_s);
    download.size = 1LL << 40;
    download.received = 12345;
    download.ended = download.began.addSecs(60);
    download.problem = Problem::ConnectionLost;
    download.detail = u"the other side hung up"_s;
    download.etag = "\"a\xe4;=[]b\"";
    download.lastModified = "Mon, 01 Jan 2024 00:00:00 GMT";
    download.isRepeatable = false;
    download.leavesTrace = false;
    return download;
}
}

/// The list of downloads as a file that anybody may have written.
class tst_downloadfile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void allComesBack();
    void statesComeBack_data();
    void statesComeBack();
    void addressKeptOutOfTheHistory();
    void latestIsFirst();
    void handEditedStays();
    void hisLineEndsStay();
    void removedGoesWithItsKeys();
    void secondOfANameDoesNotCount();
    void hostileValues_data();
    void hostileValues();
    void noDownloads_data();
    void noDownloads();
    void onlyTheWebBringsThemAgain_data();
    void onlyTheWebBringsThemAgain();
    void passwordsAreNotKept();
    void longAddressIsNotKept();
    void otherEncodings();
    void sixteenBitsStay();
    void notAFile();
    void mergedWithWhatIsThere();
    void writersAtOnceLoseNothing();
    void oldestGo();
    void stagesThatAreNamed();

private:
    QString path() const { return DownloadFile::path(); }
    QByteArray bytes() const { return m_folder->read(u"AppData/Downloads.ini"_s); }
    bool put(const QByteArray &file) const
    {
        return m_folder->write(u"AppData/Downloads.ini"_s, file);
    }
    bool write(const QList<Download> &entries, const QSet<QString> &removed = {})
    {
        m_trimmed.clear();
        return bool(DownloadFile::write(path(), {entries, removed}, m_trimmed));
    }
    QList<Download> read() const { return DownloadFile::read(path()).value_or(QList<Download>()); }

    std::unique_ptr<TempAppFolder> m_folder;
    QStringList m_trimmed;
    const Unlogged m_unlogged;
};

void tst_downloadfile::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    QVERIFY(m_folder->isValid());
}

void tst_downloadfile::allComesBack()
{
    QVERIFY(write({full(1)}));
    QCOMPARE(read(), QList<Download>({full(1)}));
    // What is empty by now was there.
    QVERIFY(write({one(1)}));
    QCOMPARE(read(), QList<Download>({one(1)}));
    QVERIFY(bytes().startsWith("[00000000000000000000000000000001]\r\nName="));
}

void tst_downloadfile::statesComeBack_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Problem>("problem");
    for (int i = int(State::Running); i <= int(State::Unfinished); ++i)
        QTest::addRow("state %d", i) << State(i) << Problem::None;
    for (int i = int(Problem::None); i <= int(Problem::Other); ++i)
        QTest::addRow("problem %d", i) << State::Failed << Problem(i);
}

void tst_downloadfile::statesComeBack()
{
    QFETCH(State, state);
    QFETCH(Problem, problem);
    Download download = one(1, state);
    download.problem = problem;
    QVERIFY(write({download}));
    QCOMPARE(read(), QList<Download>({download}));
}

/// It stays only as long as something can be continued by it.
void tst_downloadfile::addressKeptOutOfTheHistory()
{
    Download download = one(1, State::Running);
    download.leavesTrace = false;
    download.stage = stage;
    QVERIFY(write({download}));
    QCOMPARE(read().first().address, download.address);
    download.stage.clear();
    for (const State over : {State::Done, State::Cancelled, State::Failed}) {
        download.state = over;
        QVERIFY(write({download}));
        QVERIFY(!bytes().contains("http"));
        QCOMPARE(read().size(), 1);
        QVERIFY(read().first().address.isEmpty() && !read().first().isRepeatable);
    }
}

void tst_downloadfile::latestIsFirst()
{
    QVERIFY(write({one(1), one(2)}));
    QVERIFY(write({one(3)}));
    Download changed = one(1);
    changed.name = u"other"_s;
    QVERIFY(write({changed}));
    QCOMPARE(read(), QList<Download>({one(3), one(2), changed}));
}

void tst_downloadfile::handEditedStays()
{
    QVERIFY(write({one(1), one(2)}));
    QByteArray file = "; mine\r\n[Notes]\r\nwhat=ever\r\n" + bytes();
    file.replace("State=Done\r\nProblem", "Mine = my own \r\n; said\r\nState=Done\r\nProblem");
    file.replace("[00000000000000000000000000000002]",
                 "; the second\r\n[00000000000000000000000000000002]");
    QVERIFY(put(file));
    Download changed = one(1, State::Failed);
    QVERIFY(write({changed, one(3)}));
    QByteArray expected = file;
    expected.replace(expected.indexOf("State=Done"), 10, "State=Failed");
    QVERIFY(bytes().startsWith(expected));
    QCOMPARE(read(), QList<Download>({one(3), one(2), changed}));
}

void tst_downloadfile::hisLineEndsStay()
{
    QVERIFY(put("[Notes]\nno end"));
    QVERIFY(write({one(1)}));
    QVERIFY(bytes().startsWith("[Notes]\nno end\n[00000000000000000000000000000001]\nName="));
    QVERIFY(!bytes().contains('\r'));
    QCOMPARE(read(), QList<Download>({one(1)}));
}

void tst_downloadfile::removedGoesWithItsKeys()
{
    QVERIFY(put("[Notes]\r\na=b\r\n"));
    QVERIFY(write({one(1), one(2)}));
    QByteArray file = bytes();
    file.replace("[00000000000000000000000000000002]",
                 "\r\n; the second\r\n[00000000000000000000000000000002]");
    // What comes twice must not come up once the first is gone.
    QVERIFY(put(file + "[00000000000000000000000000000001]\r\nName=again\r\nFolder=/x\r\n"));
    QVERIFY(write({}, {idOf(1), idOf(7)}));
    QVERIFY(bytes().startsWith("[Notes]\r\na=b\r\n\r\n; the second\r\n[0000000000000000"));
    QCOMPARE(read(), QList<Download>({one(2)}));
}

void tst_downloadfile::secondOfANameDoesNotCount()
{
    QVERIFY(write({one(0xab)}));
    QVERIFY(put(bytes() + "[000000000000000000000000000000AB]\r\nName=again\r\nFolder=/x\r\n"));
    QCOMPARE(read(), QList<Download>({one(0xab)}));
    const Download changed = one(0xab, State::Failed);
    QVERIFY(write({changed}));
    QCOMPARE(read(), QList<Download>({changed}));
    QCOMPARE(bytes().count("State="), 1);
}

void tst_downloadfile::hostileValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stage");
    const QString name = u"x.bin"_s;
    QTest::newRow("plain") << "Name=x.bin"_ba << name << stage;
    QTest::newRow("path") << "Name=../../.bashrc"_ba << u"bashrc"_s << stage;
    QTest::newRow("absolute") << "Name=/etc/passwd"_ba << u"etc passwd"_s << stage;
    QTest::newRow("hidden") << "Name=.ssh"_ba << u"ssh"_s << stage;
    QTest::newRow("turned") << "Name=a\xe2\x80\xaegpj.exe"_ba << u"agpj.exe"_s << stage;
    QTest::newRow("nul") << QByteArray("Name=a\0b", 8) << u"a"_s << stage;
    const auto other = [&name](const char *title, const char *path) {
        QTest::newRow(title) << "Name=x.bin\r\nStage="_ba + path << name << QString();
    };
    other("stage of nothing", "");
    other("stage of the user's", "/home/x/Documents");
    other("stage of the system's", "/etc");
    other("stage that is relative", ".orvane-download-aBcDeFgH");
    other("stage that ends elsewhere", "/home/x/.orvane-download-aBcDeFgH/../Documents");
    other("stage that is in one", "/home/x/.orvane-download-aBcDeFgH/part");
    other("stage of a save", "/home/x/.orvane-aBcDeF");
    other("stage of digits", "/home/x/.orvane-download-12345678");
    for (const char *size : {"-5", "1e3", "99999999999999999999999", "abc", "0x10", "nan"})
        QTest::newRow(size) << "Name=x.bin\r\nSize="_ba + size + "\r\nReceived=-7" << name << stage;
    QTest::newRow("odd words") << "Name=x.bin\r\nState=Happy\r\nProblem=Great"_ba << name << stage;
    QTest::newRow("odd times") << "Name=x.bin\r\nBegan=yesterday\r\nEnded=\xff\xfe"_ba << name
                               << stage;
    QTest::newRow("header in a header")
        << "Name=x.bin\r\nETag=\"a\"\rRange: x\r\nLastModified=a\tb"_ba << name << stage;
    QTest::newRow("long") << "Name=x.bin\r\nETag="_ba + QByteArray(100'000, 'x') << name << stage;
}

void tst_downloadfile::hostileValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QString, stage);
    QVERIFY(put("[00000000000000000000000000000001]\r\n" + line + "\r\nFolder=/home/x\r\n"
                + "Stage=" + ::stage.toUtf8() + "\r\n"));
    const QList<Download> downloads = read();
    QCOMPARE(downloads.size(), 1);
    const Download &download = downloads.first();
    QCOMPARE(download.name, name);
    QCOMPARE(download.folder, u"/home/x"_s);
    QCOMPARE(download.stage, stage);
    QCOMPARE(download.size, -1);
    QCOMPARE(download.received, 0);
    QCOMPARE(download.state, State::Unfinished);
    QVERIFY(download.etag.isEmpty());
    QVERIFY(download.lastModified.isEmpty());
    QVERIFY(!download.began.isValid());
}

void tst_downloadfile::noDownloads_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray header = "[00000000000000000000000000000001]\r\n";
    QTest::newRow("empty") << ""_ba;
    QTest::newRow("nothing said") << header;
    QTest::newRow("no folder") << header + "Name=x\r\n";
    QTest::newRow("relative folder") << header + "Name=x\r\nFolder=here\r\n";
    QTest::newRow("no name") << header + "Folder=/x\r\n";
    QTest::newRow("short id") << "[0001]\r\nName=x\r\nFolder=/x\r\n"_ba;
    QTest::newRow("no id") << "[0000000000000000000000000000000g]\r\nName=x\r\nFolder=/x\r\n"_ba;
    QTest::newRow("garbage") << QByteArray(1000, '[') + QByteArray(1000, '\0') + "=\n=\n]\n";
}

void tst_downloadfile::noDownloads()
{
    QFETCH(QByteArray, file);
    QVERIFY(put(file));
    QVERIFY(read().isEmpty());
    QVERIFY(DownloadFile::read(path()).has_value());
    // And nothing of it is lost.
    QVERIFY(write({one(2)}));
    QVERIFY(bytes().startsWith(file));
    QCOMPARE(read().first(), one(2));
}

void tst_downloadfile::onlyTheWebBringsThemAgain_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isRepeatable");
    QTest::newRow("plain") << u"http://host/file"_s << true;
    QTest::newRow("safe") << u"https://host/file"_s << true;
    for (const char *address : {"file:///etc/passwd", "chrome://quit", "qrc:/a", "javascript:a",
                                "about:blank", "data:text/plain,a", "ftp://host/file", ""})
        QTest::newRow(address) << QString::fromLatin1(address) << false;
}

void tst_downloadfile::onlyTheWebBringsThemAgain()
{
    QFETCH(QString, address);
    Download download = one(1, State::Unfinished);
    download.address = QUrl(address);
    QStringList trimmed;
    QVERIFY(DownloadFile::write(DownloadFile::path(), {{download}, {}}, trimmed));
    const auto read = DownloadFile::read(DownloadFile::path());
    QVERIFY(read);
    QCOMPARE(read->size(), 1);
    QTEST(read->first().isRepeatable, "isRepeatable");
}

void tst_downloadfile::passwordsAreNotKept()
{
    Download download = one(1);
    download.address = QUrl(u"http://me:secret@host/x"_s);
    download.page = QUrl(u"http://me:secret@host/page"_s);
    QVERIFY(write({download}));
    QVERIFY(!bytes().contains("secret"));
    QVERIFY(!bytes().contains("me:"));
    QCOMPARE(read().first().address, QUrl(u"http://host/x"_s));
    QCOMPARE(read().first().page, QUrl(u"http://host/page"_s));
}

/// Cut it would be another one.
void tst_downloadfile::longAddressIsNotKept()
{
    Download download = one(1);
    download.address = QUrl(u"http://host/"_s + QString(5000, u'a'));
    QVERIFY(write({download}));
    QCOMPARE(read(), QList<Download>({download}));
    download.address = QUrl(u"data:text/plain,"_s + QString(100'000, u'a'));
    QVERIFY(write({download}));
    QVERIFY(bytes().size() < 10'000);
    QVERIFY(read().first().address.isEmpty());
}

void tst_downloadfile::otherEncodings()
{
    QVERIFY(put("; \xe4\r\n[Notes]\r\na=\xfc\r\n"));
    QVERIFY(write({full(1)}));
    QCOMPARE(read(), QList<Download>({full(1)}));
    QVERIFY(bytes().startsWith("; \xc3\xa4\r\n[Notes]\r\na=\xc3\xbc\r\n"));
    QVERIFY(put("\xef\xbb\xbf"_ba + bytes()));
    QVERIFY(write({one(2)}));
    QCOMPARE(read(), QList<Download>({one(2), full(1)}));
    QVERIFY(bytes().startsWith("\xef\xbb\xbf; "));
}

void tst_downloadfile::sixteenBitsStay()
{
    QVERIFY(write({one(1)}));
    const QString text = QString::fromUtf8(bytes());
    const QByteArray file =
        "\xff\xfe" + QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
    QVERIFY(put(file));
    QCOMPARE(read(), QList<Download>({one(1)}));
    QVERIFY(!write({one(2)}));
    QCOMPARE(bytes(), file);
}

void tst_downloadfile::notAFile()
{
    QVERIFY(DownloadFile::read(path()));
    QVERIFY(QDir().mkdir(path()));
    QVERIFY(!DownloadFile::read(path()));
    QVERIFY(!DownloadFile::stages(path()));
    QVERIFY(!write({one(1)}));
    QVERIFY(!DownloadFile::write(m_folder->file(u"nowhere/Downloads.ini"_s), {{one(1)}, {}},
                                 m_trimmed));
}

/// Two programs may run in one folder.
void tst_downloadfile::mergedWithWhatIsThere()
{
    QVERIFY(write({one(1, State::Running), one(2, State::Running)}));
    QVERIFY(write({one(1, State::Done)}));
    QVERIFY(write({one(2, State::Failed), one(3)}));
    QVERIFY(write({one(4)}, {idOf(2)}));
    QCOMPARE(read(), QList<Download>({one(4), one(3), one(1)}));
}

void tst_downloadfile::writersAtOnceLoseNothing()
{
    constexpr int writers = 4;
    constexpr int each = 10;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back(QThread::create([this, i] {
            for (int k = 0; k < each; ++k) {
                QStringList trimmed;
                QVERIFY(DownloadFile::write(path(), {{one(i * each + k)}, {}}, trimmed));
            }
        }));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread> &thread : threads)
        QVERIFY(thread->wait());
    QCOMPARE(read().size(), writers * each);
}

void tst_downloadfile::oldestGo()
{
    QList<Download> all;
    for (int i = 0; i < DownloadList::most; ++i)
        all.append(one(i));
    all[0].state = State::Running;
    all[1].stage = stage;
    QVERIFY(write(all));
    QVERIFY(m_trimmed.isEmpty());
    QCOMPARE(read().size(), DownloadList::most);
    QVERIFY(put("[Notes]\r\na=b\r\n" + bytes()));
    // A known one makes no more of them.
    QVERIFY(write({one(2000), one(2001), one(3, State::Failed)}));
    QCOMPARE(m_trimmed, QStringList(stage));
    const QList<Download> left = read();
    QCOMPARE(left.size(), DownloadList::most);
    QCOMPARE(left.first(), one(2001));
    QCOMPARE(left.last(), all.first());
    QCOMPARE(left.at(left.size() - 2), one(3, State::Failed));
    QVERIFY(bytes().startsWith("[Notes]\r\na=b\r\n["));
    // Somebody put more in.
    QByteArray more = bytes();
    for (int i = 5000; i < 5100; ++i)
        more += '[' + idOf(i).toLatin1() + "]\r\nName=x\r\nFolder=/x\r\n";
    QVERIFY(put(more));
    QCOMPARE(read().size(), DownloadList::most);
    QCOMPARE(read().first().id, idOf(5099));
}

void tst_downloadfile::stagesThatAreNamed()
{
    QCOMPARE(DownloadFile::stages(path()), QSet<QString>());
    QVERIFY(write({one(1), full(2)}));
    QCOMPARE(DownloadFile::stages(path()), QSet<QString>({stage}));
}

QTEST_GUILESS_MAIN(tst_downloadfile)
#include "tst_downloadfile.moc"
