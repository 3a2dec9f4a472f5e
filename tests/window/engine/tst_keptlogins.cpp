// Sign-ins that the user has kept in the desktop's keyring, over a real bus.
#include "CertificateExceptions.h"
#include "DesktopSession.h"
#include "EngineTest.h"
#include "PageAsks.h"
#include "PopupScene.h"
#include "StatusStrip.h"
#include "TestCertificates.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_keptlogins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { m_desktop.reset(); }
    void withoutAKeyringNothingIsOffered();
    void nothingIsKeptUnlessChosen();
    void keptByWhoAsks();
    void passwordOfAnAddressIsNoName();
    void keptIsFilledInAndNotSent();
    void wrongIsNotKept();
    void keptOneThatIsWrongIsReplaced();
    void untickedIsRemoved();
    void windowWithoutTraceKeepsNothing();
    void refusingKeyringIsTold();
    void keptOfAProvenSiteIsNotFilledInUnproven();
    void windowClosedWhileTheKeyringThinks();
    void silentKeyringHoldsNothing();

private:
    QString realm() const { return u"Realm %1"_s.arg(m_number); }
    QString key() const
    {
        return u"login http://127.0.0.1:%1 %2"_s.arg(m_scene->server.port()).arg(realm());
    }
    void open();
    /// As if it had been kept before.
    void putIntoKeyring(const QByteArray &password) { putIntoKeyring(password, key()); }
    void putIntoKeyring(const QByteArray &password, const QString &key);
    void protect(TestServer &server) const;
    PageQuestionBox *question() const { return PageAsks::shownIn(m_form); }
    QCheckBox *keep() const { return question()->findChild<QCheckBox *>(u"chkKeep"_s); }
    QLineEdit *field(const char *name) const
    {
        return question()->findChild<QLineEdit *>(QLatin1String(name));
    }
    void enter(const QString &password) const;
    int sent() const;
    QByteArray kept() const
    {
        const QList<FakeSecrets::Item> items = m_desktop->secrets.items.values();
        return items.isEmpty() ? QByteArray() : items.first().secret;
    }

    QTemporaryDir m_certificates;
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<PopupScene> m_scene;
    QPointer<BrowserWindow> m_form;
    int m_number = 0;
};

void tst_keptlogins::initTestCase()
{
    const QString wrong = TestCertificates::make(m_certificates.path(), QDir::homePath());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    m_desktop = std::make_unique<DesktopSession>();
    QVERIFY(m_desktop->isRunning());
}

void tst_keptlogins::init()
{
    m_scene = std::make_unique<PopupScene>();
    QVERIFY(m_scene->isReady());
    m_desktop->secrets.items.clear();
    m_desktop->secrets.calls.clear();
    m_desktop->secrets.isRefusing = false;
    m_desktop->setKeyring(true);
    // What was entered is known for the life of the program.
    ++m_number;
    protect(m_scene->server);
}

void tst_keptlogins::protect(TestServer &server) const
{
    server.handle("/private", [realm = realm()](const TestServer::Request &request) {
        TestServer::Reply reply;
        const bool known =
            request.headers.value("authorization") == "Basic " + QByteArray("me:secret").toBase64();
        reply.status = known ? 200 : 401;
        reply.body = known ? "<title>Inside</title>" : "<title>Outside</title>";
        if (!known)
            reply.headers = {{"WWW-Authenticate", "Basic realm=\"" + realm.toLatin1() + '"'}};
        return reply;
    });
}

void tst_keptlogins::cleanup()
{
    CertificateExceptions::instance().clear();
    m_scene.reset();
}

void tst_keptlogins::open()
{
    m_form = m_scene->frame.open(m_scene->server.url(u"/private"_s), true);
    QTRY_VERIFY(question());
    QTRY_COMPARE(m_form->windowTitle(), u"Outside"_s);
    QTRY_VERIFY(!m_form->browser()->isBusy());
}

void tst_keptlogins::putIntoKeyring(const QByteArray &password, const QString &key)
{
    m_desktop->secrets.items.insert(1000,
                                    {{{u"user"_s, key},
                                      {u"server"_s, u"Orvane"_s},
                                      {u"type"_s, u"plaintext"_s},
                                      {u"xdg:schema"_s, u"org.qt.keychain"_s}},
                                     "{\"user\":\"me\",\"password\":\"" + password + "\"}"});
}

void tst_keptlogins::enter(const QString &password) const
{
    field("txtUser")->setText(u"me"_s);
    field("txtPassword")->setText(password);
    PageAsks::press(PageAsks::yes(question()));
}

int tst_keptlogins::sent() const
{
    int count = 0;
    for (const TestServer::Request &each : m_scene->server.requests())
        count += each.headers.contains("authorization") ? 1 : 0;
    return count;
}

void tst_keptlogins::withoutAKeyringNothingIsOffered()
{
    m_desktop->setKeyring(false);
    open();
    QVERIFY(!keep());
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QVERIFY(m_desktop->secrets.calls.isEmpty());
}

void tst_keptlogins::nothingIsKeptUnlessChosen()
{
    open();
    QVERIFY(keep() && keep()->isVisible() && !keep()->isChecked());
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QCOMPARE(m_desktop->secrets.calls.value(u"CreateItem"_s), 0);
}

void tst_keptlogins::keptByWhoAsks()
{
    open();
    keep()->click();
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_desktop->secrets.items.size(), 1);
    const FakeSecrets::Item item = m_desktop->secrets.items.first();
    QCOMPARE(item.attributes.value(u"user"_s), key());
    QCOMPARE(item.attributes.value(u"server"_s), u"Orvane"_s);
    QCOMPARE(item.secret, QByteArray("{\"password\":\"secret\",\"user\":\"me\"}"));
}

/// Names lie open in a keyring.
void tst_keptlogins::passwordOfAnAddressIsNoName()
{
    m_form = m_scene->frame.open(
        u"http://other:hidden@127.0.0.1:%1/private"_s.arg(m_scene->server.port()), true);
    QTRY_VERIFY(question());
    keep()->setChecked(true);
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_desktop->secrets.items.size(), 1);
    QCOMPARE(m_desktop->secrets.items.first().attributes.value(u"user"_s), key());
}

void tst_keptlogins::keptIsFilledInAndNotSent()
{
    putIntoKeyring("secret");
    open();
    QTRY_COMPARE(field("txtPassword")->text(), u"secret"_s);
    QCOMPARE(field("txtUser")->text(), u"me"_s);
    QVERIFY(keep()->isChecked());
    QCOMPARE(sent(), 0);
    PageAsks::press(PageAsks::yes(question()));
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_desktop->secrets.calls.value(u"CreateItem"_s), 1);
}

void tst_keptlogins::wrongIsNotKept()
{
    open();
    keep()->click();
    const QPointer<PageQuestionBox> first = question();
    enter(u"wrong"_s);
    QTRY_VERIFY(question() && question() != first);
    QVERIFY(PageAsks::textOf(question()).contains("not accepted"_L1));
    QTRY_VERIFY(!m_form->browser()->isBusy());
    QCOMPARE(m_desktop->secrets.items.size(), 0);
    keep()->setChecked(true);
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_VERIFY(kept().contains("secret"));
}

void tst_keptlogins::keptOneThatIsWrongIsReplaced()
{
    putIntoKeyring("old");
    open();
    QTRY_COMPARE(field("txtPassword")->text(), u"old"_s);
    const QPointer<PageQuestionBox> first = question();
    PageAsks::press(PageAsks::yes(first));
    QTRY_VERIFY(question() && question() != first);
    QTRY_VERIFY(keep()->isChecked());
    QCOMPARE(field("txtPassword")->text(), QString());
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_VERIFY(kept().contains("secret"));
    QCOMPARE(m_desktop->secrets.items.size(), 1);
}

void tst_keptlogins::untickedIsRemoved()
{
    putIntoKeyring("secret");
    open();
    QTRY_VERIFY(keep()->isChecked());
    keep()->click();
    PageAsks::press(PageAsks::yes(question()));
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_desktop->secrets.items.size(), 0);
}

void tst_keptlogins::windowWithoutTraceKeepsNothing()
{
    putIntoKeyring("secret");
    m_scene->frame.flags = NavFlags::NoHistory;
    open();
    QVERIFY(!keep());
    QCOMPARE(field("txtPassword")->text(), QString());
    QVERIFY(m_desktop->secrets.calls.isEmpty());
}

void tst_keptlogins::refusingKeyringIsTold()
{
    m_desktop->secrets.isRefusing = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"keyring:"_s));
    open();
    keep()->click();
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_form->statusBar()->text(), u" The keyring did not take the password."_s);
}

void tst_keptlogins::keptOfAProvenSiteIsNotFilledInUnproven()
{
    const QSslConfiguration shape = TestCertificates::shaped(
        m_certificates.path(), {.signer = TestCertificates::Signer::Stranger});
    TestServer bad(shape);
    protect(bad);
    const QString site = u"https://localhost:%1 %2"_s.arg(bad.port()).arg(realm());
    putIntoKeyring("secret", u"login "_s + site);
    const QString address = bad.url(u"/private"_s, u"localhost"_s);
    CertificateExceptions::instance().add(
        {QUrl(address), CertificateProblem::UnknownIssuer, true, shape.localCertificateChain()});
    m_form = m_scene->frame.open(address, true);
    QTRY_VERIFY(question() && keep());
    QTRY_VERIFY(!m_form->browser()->isBusy());
    QCOMPARE(field("txtPassword")->text(), QString());
    keep()->setChecked(true);
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
    QTRY_COMPARE(m_desktop->secrets.items.size(), 2);
    QStringList keys;
    for (const FakeSecrets::Item &item : std::as_const(m_desktop->secrets.items))
        keys.append(item.attributes.value(u"user"_s));
    QVERIFY2(keys.contains(u"unproven "_s + site), qPrintable(keys.join(u'\n')));
}

void tst_keptlogins::windowClosedWhileTheKeyringThinks()
{
    putIntoKeyring("secret");
    for (int i = 0; i < 3; ++i) {
        m_form = m_scene->frame.open(m_scene->server.url(u"/private"_s), true);
        QTRY_VERIFY(question());
        m_form->unload();
        QTRY_VERIFY(!m_form);
    }
    open();
    QTRY_COMPARE(field("txtPassword")->text(), u"secret"_s);
}

/// As while it asks its own user to be unlocked. The last one: it holds up what else is asked of
/// it.
void tst_keptlogins::silentKeyringHoldsNothing()
{
    putIntoKeyring("secret");
    m_desktop->secrets.isSilent = true;
    open();
    QTRY_VERIFY(m_desktop->secrets.calls.size() > 0);
    QVERIFY(keep() && !keep()->isChecked());
    keep()->click();
    enter(u"secret"_s);
    QTRY_COMPARE(m_form->windowTitle(), u"Inside"_s);
}

ORVANE_ENGINE_TEST_MAIN(tst_keptlogins)
#include "tst_keptlogins.moc"
