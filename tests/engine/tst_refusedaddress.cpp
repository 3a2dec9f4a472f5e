#include "AddressCompletion.h"
#include "RefusedAddress.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class tst_refusedaddress : public QObject {
    Q_OBJECT

private slots:
    void refuses_data();
    void refuses();
    void opens_data();
    void opens();
};

void tst_refusedaddress::refuses_data()
{
    QTest::addColumn<QString>("text");
    const auto row = [](const QString &text) { QTest::addRow("%s", qPrintable(text)) << text; };
    // All that the engine's versions are known to have.
    const QStringList names{u"badcastcrash"_s,
                            u"checkcrash"_s,
                            u"crash"_s,
                            u"crash/cfg"_s,
                            u"crash/corrupt-heap"_s,
                            u"crash/corrupt-heap-block"_s,
                            u"crash/heap-corruption"_s,
                            u"crash/heap-overflow"_s,
                            u"crash/heap-underflow"_s,
                            u"crash/use-after-free"_s,
                            u"crashdump"_s,
                            u"delayeduithreadhang"_s,
                            u"delayedbrowseruithreadhang"_s,
                            u"dumpcrash"_s,
                            u"gpu-java-crash"_s,
                            u"gpuclean"_s,
                            u"gpucrash"_s,
                            u"gpuhang"_s,
                            u"hang"_s,
                            u"heapcorruptioncrash"_s,
                            u"inducebrowsercrashforrealz"_s,
                            u"inducebrowserdcheckforrealz"_s,
                            u"inducebrowserheapcorruption"_s,
                            u"kill"_s,
                            u"memory-exhaust"_s,
                            u"memory-pressure-off/critical"_s,
                            u"memory-pressure-on/moderate"_s,
                            u"ppapiflashcrash"_s,
                            u"ppapiflashhang"_s,
                            u"quit"_s,
                            u"restart"_s,
                            u"rustcrash"_s,
                            u"shorthang"_s,
                            u"shortuithreadhang"_s,
                            u"uithreadhang"_s,
                            u"webuijserror"_s,
                            u"a-name-of-tomorrow"_s};
    for (const QString &name : names) {
        row("chrome://"_L1 + name);
        row("about:"_L1 + name);
    }
    row(u"CHROME://InduceBrowserCrashForRealz/"_s);
    row(u"  chrome://crash  "_s);
    row(u"chro\nme://crash"_s);
    row(u"chrome:crash"_s);
    row(u"chrome:/crash"_s);
    row(u"chrome:///crash"_s);
    row(u"chrome:\\\\crash"_s);
    row(u"chrome://crash?x#y"_s);
    row(u"chrome://user@crash/"_s);
    row(u"chrome://gpu@crash/"_s);
    row(u"chrome://gpu\\@crash/"_s);
    row(u"chrome://gpu:pass@crash/"_s);
    row(u"chrome://%63rash/"_s);
    row(u"chrome://crash:80/"_s);
    row(u"chrome://ｃｒａｓｈ/"_s);
    row(u"chrome://"_s);
    row(u"view-source:chrome://crash"_s);
    row(u"VIEW-SOURCE:CHROME://crash"_s);
    row(u"view-source:view-source:chrome://crash"_s);
    row(u"view-source: chrome://crash"_s);
    row(u"view-source:qrc:/x"_s);
    row(u"view-source:about:crash"_s);
    row(u"qrc:/browser/error-page.js"_s);
    row(u"qrc:///browser/error-page.js"_s);
    row(u"QRC://x/browser"_s);
    row(u"devtools://devtools/bundled/inspector.html"_s);
    row(u"chrome-devtools://devtools/bundled/inspector.html"_s);
    row(u"chrome-error://chromewebdata/"_s);
    row(u"chrome-extension://mhjfbmdgcfjbbpaeojofohoefgiehjai/index.html"_s);
    row(u"chrome-untrusted://print/"_s);
}

/// As typed: what is no address at all is not opened either.
void tst_refusedaddress::refuses()
{
    QFETCH(const QString, text);
    const QUrl address = completeAddress(text);
    QVERIFY(address.isEmpty() || isRefusedAddress(address));
}

void tst_refusedaddress::opens_data()
{
    QTest::addColumn<QString>("text");
    const auto row = [](const QString &text) { QTest::addRow("%s", qPrintable(text)) << text; };
    row(u"http://crash/"_s);
    row(u"http://127.0.0.1/chrome://crash"_s);
    row(u"https://bank.example/?a=qrc:/x"_s);
    row(u"crash"_s);
    row(u"view-source:http://bank.example/"_s);
    row(u"about:blank"_s);
    row(u"about:blank#blocked"_s);
    row(u"about:srcdoc"_s);
    row(u"chrome://gpu"_s);
    row(u"chrome://GPU/"_s);
    row(u"chrome://network-errors/"_s);
    row(u"chrome://version?x"_s);
    row(u"data:text/html,chrome://crash"_s);
    row(u"blob:http://bank.example/1"_s);
    row(u"file:///crash"_s);
    row(u"mailto:crash@bank.example"_s);
}

void tst_refusedaddress::opens()
{
    QFETCH(const QString, text);
    const QUrl address = completeAddress(text);
    QVERIFY(!address.isEmpty());
    QVERIFY(!isRefusedAddress(address));
}

QTEST_APPLESS_MAIN(tst_refusedaddress)
#include "tst_refusedaddress.moc"
