#include "AppFolder.h"
#include "FileWriter.h"
#include "SitePermissions.h"
#include "SmallDisk.h"
#include "TempAppFolder.h"
#include "Unlogged.h"

#include <QDir>
#include <QTest>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;
using SitePermissions::Answer;
using SitePermissions::Word;

/// What the user had remembered is kept by who asked, and nothing that stands in the file is taken
/// for what he did not say.
class tst_SitePermissions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answerIsKept();
    void frameOfAnotherSiteIsAnotherSite();
    void whoHasASite_data();
    void whoHasASite();
    void nothingIsKeptWithoutASite();
    void eachPermissionHasItsOwnKey();
    void programsGoByScheme();
    void whatIsNoSchemeIsNotKept_data();
    void whatIsNoSchemeIsNotKept();
    void severalAreOneReplacement();
    void nothingIsCached();
    void listIsTheFilesOrder();
    void removedIsGoneWhereverItStands();
    void restOfTheFileStays();
    void allAreRemoved();
    void missingFileIsNotMadeToRemoveFrom();
    void firstSiteMakesRoom();
    void wordsByHand_data();
    void wordsByHand();
    void namesByHand_data();
    void namesByHand();
    void whatIsObeyedIsListed_data();
    void whatIsObeyedIsListed();
    void rubbishIsSurvived_data();
    void rubbishIsSurvived();
    void fullDiskIsTold();
    void everyPermissionHasAText();

private:
    static constexpr auto file = "AppData/Permissions.ini"_L1;
    static AskingSite site(const char *asker, const char *page = nullptr)
    {
        const QUrl url(QString::fromLatin1(asker));
        return AskingSite::of(url, page ? QUrl(QString::fromLatin1(page)) : url);
    }

    std::unique_ptr<TempAppFolder> m_folder;
};

void tst_SitePermissions::init()
{
    m_folder = std::make_unique<TempAppFolder>();
    QVERIFY(m_folder->isValid());
}

void tst_SitePermissions::cleanup()
{
    m_folder.reset();
}

void tst_SitePermissions::answerIsKept()
{
    const AskingSite shop = site("https://shop.example/basket?x=1");
    QVERIFY(!SitePermissions::answer(shop, Permission::Camera));
    QVERIFY(SitePermissions::keep(shop, {Permission::Camera}, Word::Allow));
    QCOMPARE(m_folder->read(file), QByteArray("[https://shop.example]\r\nCamera=Allow\r\n"));
    QCOMPARE(SitePermissions::answer(shop, Permission::Camera), Word::Allow);
    QCOMPARE(SitePermissions::answer(site("https://shop.example/"), Permission::Camera),
             Word::Allow);
    for (const char *other : {"http://shop.example/", "https://shop.example:8443/",
                              "https://www.shop.example/", "https://shop.example.evil.example/"})
        QVERIFY2(!SitePermissions::answer(site(other), Permission::Camera), other);
    QVERIFY(SitePermissions::keep(shop, {Permission::Camera}, Word::Refuse));
    QCOMPARE(SitePermissions::answer(shop, Permission::Camera), Word::Refuse);
    QCOMPARE(m_folder->read(file), QByteArray("[https://shop.example]\r\nCamera=Refuse\r\n"));
}

void tst_SitePermissions::frameOfAnotherSiteIsAnotherSite()
{
    const AskingSite framed = site("https://ads.example/frame", "https://shop.example/");
    QVERIFY(SitePermissions::keep(framed, {Permission::Place}, Word::Allow));
    QCOMPARE(m_folder->read(file),
             QByteArray("[https://ads.example https://shop.example]\r\nPlace=Allow\r\n"));
    QCOMPARE(SitePermissions::answer(framed, Permission::Place), Word::Allow);
    for (const AskingSite &other : {site("https://ads.example/"), site("https://shop.example/"),
                                    site("https://ads.example/", "https://bank.example/"),
                                    site("https://shop.example/", "https://ads.example/"),
                                    site("https://ads.example/", "http://shop.example/")})
        QVERIFY2(!SitePermissions::answer(other, Permission::Place), qPrintable(other.name()));
    // A frame of the page's own site is the page.
    QCOMPARE(site("https://a.example/x", "https://a.example/y").name(), u"https://a.example"_s);
}

void tst_SitePermissions::whoHasASite_data()
{
    QTest::addColumn<QString>("asker");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    const auto row = [](const char *asker, const char *page, const char *name) {
        QTest::newRow(asker) << QString::fromUtf8(asker) << QString::fromUtf8(page)
                             << QString::fromLatin1(name);
    };
    row("https://A.Example:443/", "https://a.example/", "https://a.example");
    row("http://a.example:80/", "http://a.example/", "http://a.example");
    row("https://user:secret@a.example/", "https://a.example/", "https://a.example");
    row("https://bücher.example/", "https://bücher.example/", "https://xn--bcher-kva.example");
    row("http://[::1]:8080/", "http://[::1]:8080/", "http://%5b::1%5d:8080");
    row("", "https://a.example/", "");
    row("null", "https://a.example/", "");
    row("file:///home/me/page.html", "file:///home/me/page.html", "");
    row("data:text/html,x", "https://a.example/", "");
    row("blob:https://a.example/1", "https://a.example/", "");
    row("about:blank", "https://a.example/", "");
    // The page around it cannot be told.
    row("https://a.example/", "about:blank", "");
    row("https://b.example/", "file:///home/me/page.html", "");
    row("https://c.example/", "", "");
}

void tst_SitePermissions::whoHasASite()
{
    QFETCH(QString, asker);
    QFETCH(QString, page);
    QFETCH(QString, name);
    const AskingSite read = AskingSite::of(QUrl(asker), QUrl(page));
    QCOMPARE(read.canBeKept(), !name.isEmpty());
    if (name.isEmpty())
        return;
    QCOMPARE(read.name(), name);
    QCOMPARE(AskingSite::fromName(name), read);
    QVERIFY(SitePermissions::keep(read, {Permission::Place}, Word::Allow));
    QCOMPARE(SitePermissions::answer(read, Permission::Place), Word::Allow);
    QCOMPARE(SitePermissions::all(), (QList<Answer>{{read, Permission::Place, Word::Allow}}));
    QVERIFY(SitePermissions::remove(SitePermissions::all()));
    QVERIFY(SitePermissions::all().isEmpty());
}

void tst_SitePermissions::nothingIsKeptWithoutASite()
{
    const AskingSite local = site("file:///home/me/page.html");
    QVERIFY(
        m_folder->write(file, "[]\nCamera=Allow\n[ ]\nCamera=Allow\n[file://]\nCamera=Allow\n"));
    const QByteArray before = m_folder->read(file);
    QVERIFY(!SitePermissions::keep(local, {Permission::Camera}, Word::Allow));
    QVERIFY(!SitePermissions::answer(local, Permission::Camera));
    QCOMPARE(m_folder->read(file), before);
}

void tst_SitePermissions::eachPermissionHasItsOwnKey()
{
    const AskingSite shop = site("https://shop.example/");
    for (const Permission permission : allPermissions()) {
        QVERIFY(!SitePermissions::answer(shop, permission));
        QVERIFY(SitePermissions::keep(shop, {permission}, Word::Allow));
        QCOMPARE(SitePermissions::answer(shop, permission), Word::Allow);
    }
    QCOMPARE(SitePermissions::all().size(), allPermissions().size());
    QCOMPARE(allPermissions().size(), 9);
}

void tst_SitePermissions::programsGoByScheme()
{
    const AskingSite shop = site("https://shop.example/");
    QVERIFY(SitePermissions::keep(shop, {Permission::Program}, Word::Allow, u"tel"_s));
    QVERIFY(SitePermissions::keep(shop, {Permission::Program}, Word::Refuse, u"web+a.b-c"_s));
    QVERIFY(SitePermissions::keep(shop, {Permission::Camera}, Word::Refuse));
    QCOMPARE(SitePermissions::answer(shop, Permission::Program, u"tel"_s), Word::Allow);
    QCOMPARE(SitePermissions::answer(shop, Permission::Program, u"web+a.b-c"_s), Word::Refuse);
    QVERIFY(!SitePermissions::answer(shop, Permission::Program, u"mailto"_s));
    QVERIFY(!SitePermissions::answer(site("https://a.example/"), Permission::Program, u"tel"_s));
    QCOMPARE(SitePermissions::all(),
             QList<Answer>({{shop, Permission::Camera, Word::Refuse},
                            {shop, Permission::Program, Word::Allow, u"tel"_s},
                            {shop, Permission::Program, Word::Refuse, u"web+a.b-c"_s}}));
    QVERIFY(SitePermissions::remove({{shop, Permission::Program, Word::Allow, u"tel"_s}}));
    QVERIFY(!SitePermissions::answer(shop, Permission::Program, u"tel"_s));
    QCOMPARE(SitePermissions::all().size(), 2);
}

void tst_SitePermissions::whatIsNoSchemeIsNotKept_data()
{
    QTest::addColumn<QString>("scheme");
    for (const char *each : {"", "Tel", "1a", "a b", "a=b", "a]", "a\nb", "a\r\n[x]"})
        QTest::newRow(each) << QString::fromLatin1(each);
    QTest::newRow("long") << QString(65, u'a');
}

void tst_SitePermissions::whatIsNoSchemeIsNotKept()
{
    QFETCH(const QString, scheme);
    const AskingSite shop = site("https://shop.example/");
    QVERIFY(!SitePermissions::keep(shop, {Permission::Program}, Word::Allow, scheme));
    QVERIFY(!SitePermissions::keep(shop, {Permission::Camera}, Word::Allow, u"tel"_s));
    QVERIFY(SitePermissions::all().isEmpty());
}

void tst_SitePermissions::severalAreOneReplacement()
{
    const AskingSite shop = site("https://shop.example/");
    QVERIFY(SitePermissions::keep(shop, {Permission::Camera, Permission::Microphone}, Word::Allow));
    QCOMPARE(m_folder->read(file),
             QByteArray("[https://shop.example]\r\nCamera=Allow\r\nMicrophone=Allow\r\n"));
}

void tst_SitePermissions::nothingIsCached()
{
    const AskingSite shop = site("https://shop.example/");
    QVERIFY(m_folder->write(file, "[https://shop.example]\nPlace=Allow\n"));
    QCOMPARE(SitePermissions::answer(shop, Permission::Place), Word::Allow);
    QVERIFY(m_folder->write(file, "[https://shop.example]\nPlace=Refuse\n"));
    QCOMPARE(SitePermissions::answer(shop, Permission::Place), Word::Refuse);
    QVERIFY(QFile::remove(m_folder->file(file)));
    QVERIFY(!SitePermissions::answer(shop, Permission::Place));
}

void tst_SitePermissions::listIsTheFilesOrder()
{
    const AskingSite z = site("https://z.example/");
    const AskingSite a = site("https://ads.example/", "https://z.example/");
    QVERIFY(SitePermissions::keep(z, {Permission::Microphone}, Word::Refuse));
    QVERIFY(SitePermissions::keep(a, {Permission::Place}, Word::Allow));
    QVERIFY(SitePermissions::keep(z, {Permission::Camera}, Word::Allow));
    const QList<Answer> expected{{z, Permission::Camera, Word::Allow},
                                 {z, Permission::Microphone, Word::Refuse},
                                 {a, Permission::Place, Word::Allow}};
    QCOMPARE(SitePermissions::all(), expected);
}

/// What was removed does not come up again from behind.
void tst_SitePermissions::removedIsGoneWhereverItStands()
{
    QVERIFY(m_folder->write(file,
                            "[https://a.example]\nPlace=Allow\nPLACE=Allow\nCamera=Refuse\n"
                            "[https://b.example]\nPlace=Allow\n"
                            "[HTTPS://A.example]\nplace = Allow\nCamera=Allow"));
    const AskingSite a = site("https://a.example/");
    QVERIFY(SitePermissions::remove({{a, Permission::Place, Word::Allow}}));
    QVERIFY(!SitePermissions::answer(a, Permission::Place));
    QCOMPARE(SitePermissions::answer(a, Permission::Camera), Word::Refuse);
    QVERIFY(SitePermissions::remove({{a, Permission::Camera, Word::Refuse}}));
    QVERIFY(!SitePermissions::answer(a, Permission::Camera));
    QCOMPARE(m_folder->read(file), QByteArray("[https://b.example]\nPlace=Allow\n"));
}

void tst_SitePermissions::restOfTheFileStays()
{
    const QByteArray others = "; mine\r\n[https://b.example]\r\nPlace=Allow\r\nOther=x\r\n"
                              "; more\r\n[Something]\r\nPlace=Allow\r\n";
    QVERIFY(m_folder->write(file, others));
    const AskingSite a = site("https://a.example/");
    QVERIFY(SitePermissions::keep(a, {Permission::Place}, Word::Allow));
    QVERIFY(SitePermissions::remove({{a, Permission::Place, Word::Allow}}));
    QCOMPARE(m_folder->read(file), others);
    const AskingSite b = site("https://b.example/");
    QVERIFY(SitePermissions::remove({{b, Permission::Place, Word::Allow}}));
    QCOMPARE(m_folder->read(file),
             QByteArray(others).replace("b.example]\r\nPlace=Allow\r\n", "b.example]\r\n"));
}

void tst_SitePermissions::allAreRemoved()
{
    QVERIFY(m_folder->write(file, "; mine\n[https://b.example]\nPlace=Allow\n[rubbish]\nx=y\n"));
    QVERIFY(SitePermissions::removeAll());
    QCOMPARE(m_folder->read(file), QByteArray("; mine\n"));
}

void tst_SitePermissions::missingFileIsNotMadeToRemoveFrom()
{
    QVERIFY(SitePermissions::removeAll());
    QVERIFY(SitePermissions::remove({{site("https://a.example/"), Permission::Place, {}}}));
    QVERIFY(!m_folder->exists(file));
}

void tst_SitePermissions::firstSiteMakesRoom()
{
    QByteArray bytes = "; mine\n[Something]\nx=y\n";
    for (int number = 0; number < SitePermissions::mostSites; ++number)
        bytes += "[https://" + QByteArray::number(number) + ".example]\nPlace=Allow\n";
    QVERIFY(m_folder->write(file, bytes));
    QCOMPARE(SitePermissions::all().size(), SitePermissions::mostSites);
    const AskingSite a = site("https://a.example/");
    QVERIFY(SitePermissions::keep(a, {Permission::Place}, Word::Refuse));
    QCOMPARE(SitePermissions::all().size(), SitePermissions::mostSites);
    QVERIFY(!SitePermissions::answer(site("https://0.example/"), Permission::Place));
    QCOMPARE(SitePermissions::answer(site("https://1.example/"), Permission::Place), Word::Allow);
    QCOMPARE(SitePermissions::answer(a, Permission::Place), Word::Refuse);
    QVERIFY(m_folder->read(file).startsWith("; mine\n[Something]\nx=y\n[https://1.example]\n"));
}

void tst_SitePermissions::wordsByHand_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("word");
    QTest::newRow("allow") << QByteArray("allow") << int(Word::Allow);
    QTest::newRow("ALLOW with blanks") << QByteArray("  ALLOW\t") << int(Word::Allow);
    QTest::newRow("refuse") << QByteArray("rEFUSE") << int(Word::Refuse);
    for (const char *other : {"", "1", "True", "Yes", "Allowed", "\"Allow\"", "Allow;",
                              "Allow Refuse", "\xff\xfe", "A\0llow"})
        QTest::newRow(other) << QByteArray(other) << -1;
}

void tst_SitePermissions::wordsByHand()
{
    QFETCH(QByteArray, value);
    QFETCH(int, word);
    QVERIFY(m_folder->write(file, "[https://a.example]\nPlace=" + value + "\n"));
    const auto answer = SitePermissions::answer(site("https://a.example/"), Permission::Place);
    QCOMPARE(answer ? int(*answer) : -1, word);
    QCOMPARE(SitePermissions::all().size(), word < 0 ? 0 : 1);
}

/// Only what can be looked up is listed: else it could be removed, but would mean nothing.
void tst_SitePermissions::namesByHand_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name :
         {"*", "https://*", "https://", "a.example", "https://a.example/", "https://a.example:443",
          "https://a.example https://a.example", "https://a.example  https://b.example",
          "https://a.example https://b.example https://c.example", "https://a.example null",
          "ftp://a.example", "https://user@a.example",
          "https://b\xc3\xbc"
          "cher.example",
          "javascript:alert(1)", "https://a.example#x", "https://a.example\x01"})
        QTest::newRow(name) << QByteArray(name);
    QTest::newRow("long") << "https://" + QByteArray(100'000, 'a');
}

void tst_SitePermissions::namesByHand()
{
    QFETCH(QByteArray, name);
    QVERIFY(m_folder->write(file, '[' + name + "]\nPlace=Allow\n"));
    QVERIFY(SitePermissions::all().isEmpty());
    QVERIFY(!SitePermissions::answer(site("https://a.example/"), Permission::Place));
}

void tst_SitePermissions::whatIsObeyedIsListed_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray camera = "Camera=Allow\r\n";
    QTest::newRow("no bracket") << QByteArray("[https://shop.example\r\n" + camera);
    QTest::newRow("no bracket, the file's end")
        << QByteArray("[https://shop.example\nCamera=Allow");
    QTest::newRow("blanks") << QByteArray("\t [ https://shop.example ]x\r\n Camera =\tAllow \r\n");
    QTest::newRow("capitals") << QByteArray("[HTTPS://Shop.Example]\r\ncAMERA=ALLOW\r\n");
    QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF[https://shop.example]\r\n" + camera);
    QTest::newRow("more behind a NUL")
        << QByteArray("[https://shop.example]\r\nCamera=Allow\0er\r\n", 40);
    QTest::newRow("twice") << QByteArray("[https://shop.example]\r\nPlace=Allow\r\n"
                                         "[https://shop.example]\r\n"
                                         + camera);
    QTest::newRow("old code page") << QByteArray("[\xE4]\r\n[https://shop.example]\r\n" + camera);
    QByteArray many;
    for (int i = 0; i < SitePermissions::mostSites; ++i)
        many += "[https://s" + QByteArray::number(i) + ".example]\r\nPlace=Allow\r\n";
    QTest::newRow("the last of too many")
        << QByteArray(many + "[https://shop.example]\r\n" + camera);
}

/// What a page may do without asking is to be seen, and so can be taken back.
void tst_SitePermissions::whatIsObeyedIsListed()
{
    QFETCH(QByteArray, text);
    QVERIFY(m_folder->write(file, text));
    const AskingSite shop = site("https://shop.example/");
    const auto word = SitePermissions::answer(shop, Permission::Camera);
    const QList<Answer> listed = SitePermissions::all();
    QCOMPARE(listed.contains(Answer{shop, Permission::Camera, Word::Allow}), word == Word::Allow);
    const auto isObeyed = [](const Answer &each) {
        return SitePermissions::answer(each.site, each.permission, each.scheme) == each.word;
    };
    QVERIFY(std::all_of(listed.begin(), listed.end(), isObeyed));
    QVERIFY(SitePermissions::remove({{shop, Permission::Camera}}));
    QVERIFY(!SitePermissions::answer(shop, Permission::Camera));
}

void tst_SitePermissions::rubbishIsSurvived_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("canBeKept");
    QTest::newRow("nothing") << QByteArray("") << true;
    QTest::newRow("zeros") << QByteArray(1000, '\0') << true;
    QTest::newRow("one long line") << QByteArray(1'000'000, '[') << true;
    QTest::newRow("keys without a section") << QByteArray("Place=Allow\nCamera=Allow\n") << true;
    QTest::newRow("no line ends") << QByteArray("[https://b.example]Place=Allow") << true;
    QTest::newRow("many sections") << QByteArray("[x]\n").repeated(200'000) << true;
    QTest::newRow("many keys") << "[https://b.example]\n" + QByteArray("Q=1\n").repeated(300'000)
                               << true;
    QTest::newRow("old code page") << QByteArray("[\xe4\xf6\xfc]\nPlace=Allow\n") << true;
    QTest::newRow("too large") << QByteArray(3'000'000, ';') << false;
    QTest::newRow("sixteen bits") << QByteArray("\xff\xfe[\0x\0]\0\n\0", 10) << false;
}

void tst_SitePermissions::rubbishIsSurvived()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, canBeKept);
    const Unlogged quiet;
    QVERIFY(m_folder->write(file, bytes));
    const AskingSite a = site("https://a.example/");
    QVERIFY(!SitePermissions::answer(a, Permission::Place));
    QVERIFY(SitePermissions::all().isEmpty());
    QCOMPARE(bool(SitePermissions::keep(a, {Permission::Place}, Word::Allow)), canBeKept);
    QCOMPARE(SitePermissions::answer(a, Permission::Place).has_value(), canBeKept);
    if (!canBeKept)
        QCOMPARE(m_folder->read(file), bytes);
}

void tst_SitePermissions::fullDiskIsTold()
{
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("Only the superuser can have a small disk.");
    const QByteArray old = "[https://a.example]\nPlace=Refuse\n";
    QVERIFY(QDir(disk.path()).mkdir(u"AppData"_s));
    AppFolder::setPath(disk.path());
    QVERIFY(FileWriter::write(SitePermissions::path(), old));
    QFile full(disk.path() + "/full"_L1);
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (full.write(QByteArray(4096, 'x')) == 4096) { }
    const Unlogged quiet;
    const AskingSite a = site("https://a.example/");
    const WriteResult result = SitePermissions::keep(a, {Permission::Place}, Word::Allow);
    QVERIFY(result.isFailure(WriteResult::Failure::NoRoom));
    QCOMPARE(SitePermissions::answer(a, Permission::Place), Word::Refuse);
}

void tst_SitePermissions::everyPermissionHasAText()
{
    QStringList texts;
    for (const Permission permission : allPermissions())
        texts.append(permissionText(permission));
    texts.removeAll(QString());
    texts.removeDuplicates();
    QCOMPARE(texts.size(), allPermissions().size());
}

QTEST_GUILESS_MAIN(tst_SitePermissions)
#include "tst_sitepermissions.moc"
