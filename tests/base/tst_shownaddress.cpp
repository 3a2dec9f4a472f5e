#include "ShownAddress.h"
#include "ShownHost.h"
#include "ShownText.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class tst_shownaddress : public QObject {
    Q_OBJECT

private slots:
    void hosts_data();
    void hosts();
    void addresses_data();
    void addresses();
    void texts_data();
    void texts();
    void leadsToTheSame();
    void sites_data();
    void sites();
    void titles_data();
    void titles();
    void longTitles();
    void escapes();
};

void tst_shownaddress::hosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const QString &host, const QString &shown) {
        QTest::addRow("%s", name) << host << shown;
    };
    const auto same = [&row](const char *name, const QString &host) { row(name, host, host); };
    const auto encoded = [&row](const char *name, const QString &host) {
        row(name, host, QString::fromLatin1(QUrl::toAce(host)));
    };
    same("ascii", u"www.bank.example"_s);
    same("digits", u"127.0.0.1"_s);
    same("empty", u""_s);
    same("trailing dot", u"bank.example."_s);
    same("underscore", u"my_host.example"_s);
    same("umlaut", u"bücher.example"_s);
    row("umlaut encoded", u"xn--bcher-kva.example"_s, u"bücher.example"_s);
    same("accents", u"crème-brûlée.example"_s);
    same("japanese", u"日本語テスト.example"_s);
    same("chinese", u"中文网.example"_s);
    same("korean", u"한국어.example"_s);
    same("greek", u"παράδειγμα.example"_s);
    same("cyrillic", u"правда.example"_s);
    same("cyrillic under its own", u"сор.рф"_s);
    encoded("whole script", u"аррӏе.com"_s);
    encoded("whole script of a part", u"раура.evil.example"_s);
    encoded("greek whole script", u"οοο.com"_s);
    encoded("armenian", u"օօօ.com"_s);
    encoded("digits of another script", u"৪৪৪.com"_s);
    encoded("one letter of another script", u"bаnk.example"_s);
    encoded("one greek letter", u"bαnk.example"_s);
    encoded("slash of another script", u"bankノlogin.example"_s);
    encoded("dotless i", u"bıng.example"_s);
    encoded("script a", u"bɑnk.example"_s);
    encoded("dot below", u"bạnk.example"_s);
    encoded("right to left", u"ישראל.example"_s);
    encoded("arabic", u"مثال.example"_s);
    row("not a real label", u"xn--zzzzzz99999.example"_s, u"xn--zzzzzz99999.example"_s);
    row("only a prefix", u"xn--.example"_s, u"xn--.example"_s);
    row("an ascii name in disguise", u"xn--bank-.example"_s, u"xn--bank-.example"_s);
    row("wide letters", u"ｂａｎｋ.example"_s, u"bank.example"_s);
    row("override", u"bank\u202E.example"_s, u"bank\\u202E.example"_s);
}

void tst_shownaddress::hosts()
{
    QFETCH(const QString, host);
    QFETCH(const QString, shown);
    QCOMPARE(shownHost(host), shown);
}

void tst_shownaddress::addresses_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("shown");
    const auto row = [](const QByteArray &url, const QString &shown) {
        QTest::addRow("%s", url.left(60).constData()) << url << shown;
    };
    const auto same = [&row](const QByteArray &url) { row(url, QString::fromLatin1(url)); };
    same("");
    same("https://www.bank.example/login?a=1&b=%26#top");
    same("http://127.0.0.1:8080/");
    same("http://[::1]:8080/x");
    same("about:blank");
    same("file:///home/me/a%20b.html");
    same("data:text/html,%3Cp%3E");
    same("mailto:me@bank.example");
    same("https://evil.example/a@b");
    row("https://www.bank.example@evil.example/", u"https://evil.example/"_s);
    row("https://www.bank.example:secret@evil.example:81/", u"https://evil.example:81/"_s);
    row("https://www.bank.example%2Flogin@evil.example/", u"https://evil.example/"_s);
    row("view-source:https://bank@evil.example/", u"view-source:https://evil.example/"_s);
    row("blob:https://bank@evil.example/1", u"blob:https://evil.example/1"_s);
    row("https://xn--bcher-kva.example/", u"https://bücher.example/"_s);
    row("https://xn--80ak6aa92e.com/", u"https://xn--80ak6aa92e.com/"_s);
    row("http://a.example/stra%C3%9Fe/%E6%97%A5", u"http://a.example/straße/日"_s);
    row("http://a.example/%E2%80%AEgpj.exe", u"http://a.example/%E2%80%AEgpj.exe"_s);
    row("http://a.example/%E2%81%A6%C3%A9%E2%80%8F", u"http://a.example/%E2%81%A6é%E2%80%8F"_s);
    row("http://a.example/%D7%A9%D7%9C", u"http://a.example/%D7%A9%D7%9C"_s);
    row("http://a.example/%E3%85%A4", u"http://a.example/%E3%85%A4"_s);
    row("http://a.example/%E3%80%80", u"http://a.example/%E3%80%80"_s);
    row("http://a.example/%0A%07%00", u"http://a.example/%0A%07%00"_s);
    row("http://a.example/%FF%C3", u"http://a.example/%FF%C3"_s);
    row("http://a.example/100%25", u"http://a.example/100%25"_s);
}

void tst_shownaddress::addresses()
{
    QFETCH(const QByteArray, url);
    QFETCH(const QString, shown);
    QCOMPARE(shownAddress(QUrl::fromEncoded(url)), shown);
    QCOMPARE(shownAddress(QString::fromLatin1(url)), shown);
}

void tst_shownaddress::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const QString &text, const QString &shown) {
        QTest::addRow("%s", name) << text << shown;
    };
    row("words", u"two words"_s, u"two words"_s);
    row("host alone", u"www.bank.example"_s, u"www.bank.example"_s);
    row("override in the path", u"http://a.example/\u202Egpj.exe"_s,
        u"http://a.example/%E2%80%AEgpj.exe"_s);
    row("override without a scheme", u"a.example/\u202Egpj.exe"_s, u"a.example/\\u202Egpj.exe"_s);
    row("override in the host", u"http://bank\u202E.example/"_s, u"http://bank\\u202E.example/"_s);
    row("break", u"one\ntwo"_s, u"one\\u000Atwo"_s);
    row("mixed host", u"https://bаnk.example/"_s, u"https://xn--bnk-6cd.example/"_s);
    row("user", u"https://www.bank.example@evil.example/"_s, u"https://evil.example/"_s);
}

void tst_shownaddress::texts()
{
    QFETCH(const QString, text);
    QFETCH(const QString, shown);
    QCOMPARE(shownAddress(text), shown);
}

/// What is shown is an address in its own right, and of the same page.
void tst_shownaddress::leadsToTheSame()
{
    const QList<QByteArray> addresses{
        "https://xn--bcher-kva.example:8443/stra%C3%9Fe?q=%E6%97%A5%20x#%C3%A9",
        "http://a.example/%E2%80%AEgpj.exe?a=%2F&b=%2B#x", "file:///tmp/%C3%BC%20%23.html",
        "https://xn--80ak6aa92e.com/"};
    for (const QByteArray &address : addresses)
        QCOMPARE(QUrl(shownAddress(QUrl::fromEncoded(address))).toEncoded(), address);
}

void tst_shownaddress::sites_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    const auto row = [](const QString &url, const QString &shown) {
        QTest::addRow("%s", qPrintable(url.left(60))) << url << shown;
    };
    row(u"https://www.bank.example/login?x#y"_s, u"https://www.bank.example"_s);
    row(u"https://www.bank.example:443/"_s, u"https://www.bank.example"_s);
    row(u"http://www.bank.example:80/"_s, u"http://www.bank.example"_s);
    row(u"http://www.bank.example:443/"_s, u"http://www.bank.example:443"_s);
    row(u"https://bank.example@evil.example:8443/"_s, u"https://evil.example:8443"_s);
    row(u"http://[::1]:8080/x"_s, u"http://[::1]:8080"_s);
    row(u"https://bаnk.example/"_s, u"https://xn--bnk-6cd.example"_s);
    row(u"blob:https://evil.example/1"_s, u"https://evil.example"_s);
    row(u"view-source:https://evil.example/1"_s, u"https://evil.example"_s);
    row(u"file:///etc/passwd"_s, u"file:"_s);
    row(u"data:text/html,https://bank.example"_s, u"data:"_s);
    row(u"about:blank"_s, u"about:"_s);
    row(u""_s, u""_s);
    const QString part = QString(30, u'a') + u'.';
    row("https://www.bank.example."_L1 + part + part + "sub.evil.example/"_L1,
        u"https://…"_s + part + u"sub.evil.example"_s);
    const QString widest(63, u'b');
    row("https://www.bank.example."_L1 + widest + u'.' + widest + ".example/"_L1,
        u"https://…"_s + widest + u'.' + widest + ".example"_L1);
}

void tst_shownaddress::sites()
{
    QFETCH(const QString, url);
    QFETCH(const QString, shown);
    QCOMPARE(shownSite(QUrl(url)), shown);
}

void tst_shownaddress::titles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const QString &text, const QString &shown) {
        QTest::addRow("%s", name) << text << shown;
    };
    row("plain", u"News & more - 100 %"_s, u"News & more - 100 %"_s);
    row("breaks", u"a\nb\r\tc\u2028d\u0085e"_s, u"a b  c d e"_s);
    row("control", u"a\u0007b\u001bc\u007fd"_s, u"a b c d"_s);
    row("overrides", u"\u202Ea\u202Bb\u2066c\u2069d\u200Fe\u061Cf\u200E"_s, u"abcdef"_s);
    row("right to left letters", u"שלום"_s, u"שלום"_s);
    row("joined", u"👩\u200D💻 می\u200Cخواهم"_s, u"👩\u200D💻 می\u200Cخواهم"_s);
}

void tst_shownaddress::titles()
{
    QFETCH(const QString, text);
    QFETCH(const QString, shown);
    QCOMPARE(shownText(text), shown);
}

void tst_shownaddress::longTitles()
{
    QCOMPARE(shownText(QString(1000000, u'a')).size(), 4096);
    const QString pairs = u'a' + u"😀"_s.repeated(5000);
    QCOMPARE(shownText(pairs), pairs.left(4095));
}

void tst_shownaddress::escapes()
{
    QCOMPARE(escapedText(u"a b\u00ADé\u200B😀\U000E0041\u3164"_s),
             u"a b\\u00ADé\\u200B😀\\uDB40\\uDC41\\u3164"_s);
}

QTEST_APPLESS_MAIN(tst_shownaddress)
#include "tst_shownaddress.moc"
