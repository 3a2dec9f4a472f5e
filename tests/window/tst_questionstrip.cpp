// The strip in which pages ask, in a browser window with a counting engine instead of the real one.
#include "FakeFrame.h"
#include "FakeWebBrowser.h"
#include "LoginFields.h"
#include "PageAsks.h"
#include "PageQuestions.h"
#include "StatusStrip.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_QuestionStrip : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageStandsBelow();
    void longTextLeavesHalfToThePage();
    void tinyWindowGrows();
    void everyButtonIsReachedWithoutRoom_data();
    void everyButtonIsReachedWithoutRoom();
    void escapeAnswersWithoutRoom();
    void answerOutOfViewIsShownFirst();
    void windowMadeTinyStartsAtWhoAsks();
    void endOfAUsualTextIsSeen_data();
    void endOfAUsualTextIsSeen();
    void buttonsGoBelowWhereItIsNarrow();
    void whoAsksIsNamed_data();
    void whoAsksIsNamed();
    void threeAnswers_data();
    void threeAnswers();
    void rememberedIsTold();
    void isAnAlertNamedByItsText();
    void takesNoKeyboard();
    void escapeIsNoAndGivesTheKeyboardBack();
    void menuBarIsNotGivenTheKeyboardBack();
    void fieldsTakeTheKeyboardOnlyWhereTheUserIs_data();
    void fieldsTakeTheKeyboardOnlyWhereTheUserIs();
    void returnInAFieldWaitsToo();
    void oneAtATime();
    void floodsWaitWithinBounds();
    void nothingIsPressedAtOnce_data();
    void nothingIsPressedAtOnce();
    void doubleClickLandsOnNothing();
    void keyHeldDownAnswersNothing();
    void windowOverItTakesTheAnswerAway();
    void windowThatGoesFromOverItTakesTheAnswerAway();
    void menuOverItTakesTheAnswerAway();
    void secondQuestionBeginsAnew();
    void minimizedWindowBeginsAnew();
    void goesWithThePage();

private:
    PageQuestion question(const QString &kind = u"kind"_s);
    PageQuestionBox *ask(const PageQuestion &question);
    PageQuestionBox *askWithoutRoom(PageQuestion::Shape shape);
    QRect control() const { return m_form->browser()->widget()->geometry(); }

    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<FakeFrame> m_frame;
    QPointer<BrowserWindow> m_form;
    QList<PageQuestion::Reply> m_replies;
};

void tst_QuestionStrip::init()
{
    m_engine = std::make_unique<FakeEngine>();
    m_frame = std::make_unique<FakeFrame>();
    m_form = m_frame->open(u"http://one/"_s);
    m_form->resize(700, 400);
    m_frame->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame->window()));
    m_form->browser()->setFocus();
    m_replies.clear();
}

void tst_QuestionStrip::cleanup()
{
    m_frame.reset();
    m_engine.reset();
}

PageQuestion tst_QuestionStrip::question(const QString &kind)
{
    PageQuestion question;
    question.kind = kind;
    question.asker = QUrl(u"https://shop.example:8443/path"_s);
    question.text = u"This page wants something."_s;
    question.yes = u"Allow"_s;
    question.no = u"Refuse"_s;
    question.done = [this](PageQuestion::Reply reply) { m_replies.append(reply); };
    return question;
}

PageQuestionBox *tst_QuestionStrip::ask(const PageQuestion &question)
{
    [&] { QVERIFY(m_form->questions()->ask(question)); }();
    return PageAsks::shownIn(m_form);
}

/// Three long buttons, in a frame that the user made tiny.
PageQuestionBox *tst_QuestionStrip::askWithoutRoom(PageQuestion::Shape shape)
{
    m_form->showMaximized();
    m_frame->window()->resize(150, 110);
    PageQuestion asked = question();
    asked.shape = shape;
    asked.yes = u"Do what the page wants right now"_s;
    asked.other = u"Do something else, and only once"_s;
    asked.no = u"Do nothing of what the page wants"_s;
    asked.text = u"Words of a page that has much to say. "_s.repeated(10);
    return ask(asked);
}

/// Nothing of the page is hidden, and nothing of it stands behind the strip.
void tst_QuestionStrip::pageStandsBelow()
{
    const QRect before = control();
    const PageQuestionBox *strip = ask(question());
    const QWidget *client = m_form->widget();
    QCOMPARE(strip->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(strip->width(), client->width());
    QCOMPARE(control(), before.adjusted(0, strip->height(), 0, 0));
    m_form->resize(500, 500);
    QCOMPARE(strip->width(), client->width());
    QCOMPARE(control().top(), strip->height());
    QCOMPARE(control().bottom() + 1, client->height() - m_form->statusBar()->stripHeight());
    PageAsks::press(PageAsks::yes(strip));
    QCOMPARE(control().top(), 0);
    QVERIFY(!PageAsks::shownIn(m_form));
}

void tst_QuestionStrip::longTextLeavesHalfToThePage()
{
    PageQuestion asked = question();
    asked.text = u"Words of a page that has much to say. "_s.repeated(200);
    const PageQuestionBox *strip = ask(asked);
    QVERIFY(strip->height() <= m_form->innerHeight() / 2);
    QVERIFY(control().height() > 0);
    const auto *scroll = strip->findChild<QScrollArea *>(u"scrText"_s);
    QVERIFY(scroll->widget()->height() > scroll->height());
    for (const QPushButton *each : {PageAsks::yes(strip), PageAsks::no(strip)})
        QVERIFY(strip->rect().contains(QRect(each->mapTo(strip, QPoint()), each->size())));
}

void tst_QuestionStrip::tinyWindowGrows()
{
    m_form->resize(60, 60);
    PageQuestionBox *strip = ask(question());
    QVERIFY(m_form->widget()->rect().contains(strip->geometry()));
    const QPushButton *button = PageAsks::no(strip);
    QVERIFY(strip->rect().contains(QRect(button->mapTo(strip, QPoint()), button->size())));
    PageAsks::press(PageAsks::no(strip));
    QCOMPARE(m_replies.size(), 1);
}

void tst_QuestionStrip::everyButtonIsReachedWithoutRoom_data()
{
    QTest::addColumn<PageQuestion::Shape>("shape");
    QTest::addColumn<QString>("button");
    QTest::addColumn<PageQuestion::Answer>("answer");
    using Shape = PageQuestion::Shape;
    using Answer = PageQuestion::Answer;
    QTest::newRow("strip, yes") << Shape::Strip << u"cmdYes"_s << Answer::Yes;
    QTest::newRow("strip, other") << Shape::Strip << u"cmdOther"_s << Answer::Other;
    QTest::newRow("strip, no") << Shape::Strip << u"cmdNo"_s << Answer::No;
    QTest::newRow("box, yes") << Shape::Box << u"cmdYes"_s << Answer::Yes;
    QTest::newRow("box, no") << Shape::Box << u"cmdNo"_s << Answer::No;
}

/// A maximized window in a tiny frame cannot grow: the keyboard brings each into view.
void tst_QuestionStrip::everyButtonIsReachedWithoutRoom()
{
    QFETCH(const PageQuestion::Shape, shape);
    QFETCH(const QString, button);
    QFETCH(const PageQuestion::Answer, answer);
    PageQuestionBox *strip = askWithoutRoom(shape);
    QVERIFY(m_form->widget()->rect().contains(strip->geometry()));
    PageAsks::waitUntilAnswerable(strip);
    auto *wanted = strip->findChild<QPushButton *>(button);
    strip->takeFocus();
    for (int i = 0; i < 4 && !wanted->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // It has come into view only now.
        PageAsks::waitUntilAnswerable(strip);
    }
    QVERIFY(wanted->hasFocus());
    QTest::keyClick(wanted, Qt::Key_Space);
    if (m_replies.isEmpty()) {
        QVERIFY(!strip->isAnswerable());
        PageAsks::waitUntilAnswerable(strip);
        QVERIFY(!wanted->visibleRegion().isEmpty());
        QTest::keyClick(wanted, Qt::Key_Space);
    }
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies.first().answer == answer);
}

void tst_QuestionStrip::escapeAnswersWithoutRoom()
{
    PageQuestionBox *strip = askWithoutRoom(PageQuestion::Shape::Strip);
    QTest::keyClick(strip, Qt::Key_Escape);
    QVERIFY(m_replies.isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    QTest::keyClick(strip, Qt::Key_Escape);
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies.first().answer == PageQuestion::Answer::No);
}

/// Return presses nothing that is not to be seen.
void tst_QuestionStrip::answerOutOfViewIsShownFirst()
{
    PageQuestionBox *strip = askWithoutRoom(PageQuestion::Shape::Box);
    PageAsks::waitUntilAnswerable(strip);
    QPushButton *yes = PageAsks::yes(strip);
    QVERIFY(yes->visibleRegion().isEmpty());
    strip->takeFocus();
    QTest::keyClick(yes, Qt::Key_Return);
    QVERIFY(m_replies.isEmpty());
    QVERIFY(!strip->isAnswerable());
    QVERIFY(!yes->visibleRegion().isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    QTest::keyClick(yes, Qt::Key_Return);
    QCOMPARE(m_replies.size(), 1);
}

/// A page may do that to its own window, at any time.
void tst_QuestionStrip::windowMadeTinyStartsAtWhoAsks()
{
    PageQuestionBox *strip = ask(question());
    PageAsks::waitUntilAnswerable(strip);
    m_form->resize(m_form->minimumSizeHint().expandedTo({90, 90}));
    QVERIFY(!strip->isAnswerable());
    const auto *asker = strip->findChild<QLabel *>(u"lblAsker"_s);
    QVERIFY(!asker->visibleRegion().isEmpty());
    QVERIFY(PageAsks::yes(strip)->visibleRegion().isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    QTest::keyClick(strip, Qt::Key_Escape);
    QCOMPARE(m_replies.size(), 1);
}

void tst_QuestionStrip::endOfAUsualTextIsSeen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("last");
    const QString address = u"tel:123456789 "_s.repeated(14);
    QTest::newRow("wide") << QSize(700, 400) << address;
    QTest::newRow("narrow") << QSize(420, 300) << address;
    QTest::newRow("narrower") << QSize(250, 500) << address;
    // Whose it is stands at its end.
    const QString site = u"http://…"_s + QString(63, u'w') + ".evil.example:8191."_L1;
    QTest::newRow("site, narrow") << QSize(420, 300) << site;
    QTest::newRow("site, narrower") << QSize(250, 500) << site;
}

/// What matters may stand there: an address, or that others may read a password.
void tst_QuestionStrip::endOfAUsualTextIsSeen()
{
    QFETCH(const QSize, size);
    QFETCH(const QString, last);
    m_form->resize(size);
    PageQuestion asked = question();
    asked.text = u"This page, a frame in it or a page tied to it wants to open another program:\n"
                 "The telephone of this computer\n"_s
        + last;
    const PageQuestionBox *strip = ask(asked);
    const auto *text = strip->findChild<QLabel *>(u"lblText"_s);
    QCOMPARE(text->visibleRegion().boundingRect(), text->rect());
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
}

void tst_QuestionStrip::buttonsGoBelowWhereItIsNarrow()
{
    const PageQuestionBox *strip = ask(question());
    const auto *text = strip->findChild<QScrollArea *>(u"scrText"_s);
    const auto isBelow = [&] {
        return PageAsks::yes(strip)->mapTo(strip, QPoint()).y() >= text->geometry().bottom();
    };
    QVERIFY(!isBelow());
    m_form->resize(280, 400);
    QVERIFY(isBelow());
}

void tst_QuestionStrip::whoAsksIsNamed_data()
{
    QTest::addColumn<QString>("asker");
    QTest::addColumn<QString>("around");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::newRow("site") << u"https://user:pass@shop.example/a?b"_s << QString()
                          << u"https://shop.example"_s << QString();
    QTest::newRow("mixed scripts") << u"https://p\u0430ypal.example/"_s << QString()
                                   << u"https://xn--pypal-4ve.example"_s << QString();
    QTest::newRow("frame") << u"https://ads.example/"_s << u"https://news.example/today"_s
                           << u"https://ads.example"_s
                           << u"inside a page of https://news.example"_s;
    QTest::newRow("frame of the site") << u"https://shop.example/a"_s << u"https://shop.example/b"_s
                                       << u"https://shop.example"_s << QString();
    const QString labels = u"a-label-of-a-long-host."_s.repeated(8);
    QTest::newRow("long") << "https://"_L1 + labels + "evil.example/"_L1 << QString()
                          << u"https://…a-label-of-a-long-host.evil.example"_s << QString();
}

void tst_QuestionStrip::whoAsksIsNamed()
{
    QFETCH(const QString, asker);
    QFETCH(const QString, around);
    QFETCH(const QString, name);
    QFETCH(const QString, place);
    PageQuestion asked = question();
    asked.asker = QUrl(asker);
    asked.around = QUrl(around);
    const PageQuestionBox *strip = ask(asked);
    QVERIFY2(PageAsks::askerOf(strip).endsWith(name.section(u'…', -1)),
             qPrintable(PageAsks::askerOf(strip)));
    const auto *placeLabel = strip->findChild<QLabel *>(u"lblAround"_s);
    QCOMPARE(placeLabel ? placeLabel->accessibleName() : QString(), place);
    // Whatever the width, to the last letter.
    for (const int width : {700, 350, 200}) {
        m_form->resize(width, 500);
        const auto *label = strip->findChild<QLabel *>(u"lblAsker"_s);
        const QRect room(0, 0, label->width(), 10'000);
        const QRect taken =
            label->fontMetrics().boundingRect(room, int(Qt::TextWordWrap), label->text());
        QVERIFY(taken.width() <= label->width());
        QVERIFY(taken.height() <= label->height());
        QVERIFY(strip->rect().contains(QRect(label->mapTo(strip, QPoint()), label->size())));
    }
}

void tst_QuestionStrip::threeAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    using enum PageQuestion::Answer;
    QTest::newRow("yes") << u"cmdYes"_s << int(Yes);
    QTest::newRow("other") << u"cmdOther"_s << int(Other);
    QTest::newRow("no") << u"cmdNo"_s << int(No);
}

void tst_QuestionStrip::threeAnswers()
{
    QFETCH(const QString, button);
    QFETCH(const int, answer);
    PageQuestion asked = question();
    asked.other = u"Only Today"_s;
    const PageQuestionBox *strip = ask(asked);
    QCOMPARE(PageAsks::other(strip)->accessibleName(), u"Only Today"_s);
    PageAsks::press(strip->findChild<QPushButton *>(button));
    QCOMPARE(m_replies.size(), 1);
    QCOMPARE(int(m_replies.first().answer), answer);
    QVERIFY(!m_replies.first().isRemembered);
}

void tst_QuestionStrip::rememberedIsTold()
{
    PageQuestion asked = question();
    const PageQuestionBox *strip = ask(asked);
    QVERIFY(!strip->findChild<QCheckBox *>(u"chkRemember"_s));
    PageAsks::press(PageAsks::no(strip));
    asked.remember = true;
    strip = ask(asked);
    auto *remember = strip->findChild<QCheckBox *>(u"chkRemember"_s);
    QCOMPARE(remember->accessibleName(), u"Remember for this site"_s);
    remember->click();
    PageAsks::press(PageAsks::yes(strip));
    QCOMPARE(m_replies.size(), 2);
    QVERIFY(!m_replies.first().isRemembered);
    QVERIFY(m_replies.last().isRemembered);
    strip = ask(asked);
    strip->findChild<QCheckBox *>(u"chkRemember"_s)->click();
    m_form->questions()->endAll();
    QVERIFY(m_replies.last().answer == PageQuestion::Answer::Ended);
    QVERIFY(!m_replies.last().isRemembered);
}

void tst_QuestionStrip::isAnAlertNamedByItsText()
{
    PageQuestion asked = question();
    asked.title = u"A headline"_s;
    PageQuestionBox *strip = ask(asked);
    const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(strip);
    QCOMPARE(face->role(), QAccessible::AlertMessage);
    QCOMPARE(face->text(QAccessible::Name),
             u"https://shop.example:8443\nA headline\nThis page wants something."_s);
    // A button that is out of use does nothing for a screen reader either.
    QAccessibleInterface *yes = QAccessible::queryAccessibleInterface(PageAsks::yes(strip));
    QCOMPARE(yes->text(QAccessible::Name), u"Allow"_s);
    yes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_replies.isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    yes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(m_replies.size(), 1);
}

void tst_QuestionStrip::takesNoKeyboard()
{
    QWidget *page = m_form->browser()->widget();
    QVERIFY(page->hasFocus());
    PageQuestionBox *strip = ask(question());
    PageAsks::waitUntilAnswerable(strip);
    QVERIFY(page->hasFocus());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A})
        QTest::keyClick(page, key);
    QVERIFY(m_replies.isEmpty());
    QVERIFY(strip->isVisible());
    PageAsks::press(PageAsks::yes(strip));
    QVERIFY(page->hasFocus());
}

void tst_QuestionStrip::escapeIsNoAndGivesTheKeyboardBack()
{
    PageQuestionBox *strip = ask(question());
    QWidget *page = m_form->browser()->widget();
    strip->takeFocus();
    // It waits for its buttons.
    QVERIFY(strip->hasFocus());
    QTest::keyClick(strip, Qt::Key_Escape);
    QTest::keyClick(strip, Qt::Key_Return);
    QVERIFY(m_replies.isEmpty());
    QTRY_VERIFY(PageAsks::yes(strip)->hasFocus());
    QTest::keyClick(PageAsks::yes(strip), Qt::Key_Escape);
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies.first().answer == PageQuestion::Answer::No);
    QVERIFY(page->hasFocus());
}

/// Who left a menu while the question stood wants the page.
void tst_QuestionStrip::menuBarIsNotGivenTheKeyboardBack()
{
    PageQuestion asked = question();
    asked.shape = PageQuestion::Shape::Box;
    const PageQuestionBox *box = ask(asked);
    QPushButton *yes = PageAsks::yes(box);
    QTRY_VERIFY(yes->hasFocus());
    QMenuBar bar(m_frame->window());
    bar.addMenu(u"Menu"_s);
    // Beside the question, which must be seen.
    bar.setGeometry(0, m_frame->window()->height() - 20, 100, 20);
    bar.show();
    bar.setFocus();
    QVERIFY(bar.hasFocus());
    yes->setFocus();
    PageAsks::press(yes);
    QVERIFY(m_form->browser()->widget()->hasFocus());
}

void tst_QuestionStrip::fieldsTakeTheKeyboardOnlyWhereTheUserIs_data()
{
    QTest::addColumn<bool>("isInThePage");
    QTest::newRow("in the page") << true;
    QTest::newRow("elsewhere") << false;
}

void tst_QuestionStrip::fieldsTakeTheKeyboardOnlyWhereTheUserIs()
{
    QFETCH(const bool, isInThePage);
    QLineEdit beside(m_frame->window());
    beside.show();
    if (!isInThePage)
        beside.setFocus();
    PageQuestion asked = question();
    asked.fields = [](QWidget *parent) { return new LoginFields({}, false, parent); };
    const PageQuestionBox *strip = ask(asked);
    const auto *user = strip->findChild<QLineEdit *>(u"txtUser"_s);
    QCOMPARE(user->hasFocus(), isInThePage);
    QCOMPARE(beside.hasFocus(), !isInThePage);
}

void tst_QuestionStrip::returnInAFieldWaitsToo()
{
    PageQuestion asked = question();
    asked.fields = [](QWidget *parent) { return new LoginFields({}, false, parent); };
    PageQuestionBox *strip = ask(asked);
    auto *user = strip->findChild<QLineEdit *>(u"txtUser"_s);
    QTest::keyClicks(user, u"ann"_s);
    QTest::keyClick(user, Qt::Key_Return);
    QVERIFY(m_replies.isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    QVERIFY(user->hasFocus());
    QTest::keyClick(user, Qt::Key_Return);
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies.first().answer == PageQuestion::Answer::Yes);
    QCOMPARE(user->text(), u"ann"_s);
}

void tst_QuestionStrip::oneAtATime()
{
    const PageQuestionBox *first = ask(question(u"one"_s));
    QCOMPARE(ask(question(u"two"_s)), first);
    QVERIFY(!PageAsks::noMore(first));
    PageAsks::press(PageAsks::no(first));
    const PageQuestionBox *second = PageAsks::shownIn(m_form);
    QVERIFY(second && second != first);
    QCOMPARE(PageAsks::countIn(m_form), 1);
    PageAsks::noMore(second)->click();
    PageAsks::press(PageAsks::no(second));
    QVERIFY(!m_form->questions()->ask(question(u"three"_s)));
    QCOMPARE(m_replies.size(), 2);
}

void tst_QuestionStrip::floodsWaitWithinBounds()
{
    int taken = 0;
    for (int i = 0; i < 1000; ++i)
        taken += m_form->questions()->ask(question(u"one"_s)) ? 1 : 0;
    QCOMPARE(taken, 1);
    for (int i = 0; i < 1000; ++i)
        taken += m_form->questions()->ask(question(QString::number(i))) ? 1 : 0;
    QCOMPARE(taken, 20);
    QCOMPARE(PageAsks::countIn(m_form), 1);
    m_form->questions()->pageChanged(QUrl(u"http://two/"_s));
    QCOMPARE(m_replies.size(), 20);
    QVERIFY(!PageAsks::shownIn(m_form));
    QCOMPARE(control().top(), 0);
}

void tst_QuestionStrip::nothingIsPressedAtOnce_data()
{
    QTest::addColumn<PageQuestion::Shape>("shape");
    QTest::newRow("strip") << PageQuestion::Shape::Strip;
    QTest::newRow("box") << PageQuestion::Shape::Box;
}

void tst_QuestionStrip::nothingIsPressedAtOnce()
{
    QFETCH(const PageQuestion::Shape, shape);
    PageQuestion asked = question();
    asked.shape = shape;
    PageQuestionBox *strip = ask(asked);
    for (QPushButton *each : {PageAsks::yes(strip), PageAsks::no(strip)}) {
        QVERIFY(!each->isEnabled());
        QTest::mouseClick(each, Qt::LeftButton);
        each->click();
    }
    QVERIFY(m_replies.isEmpty());
    PageAsks::waitUntilAnswerable(strip);
    QTest::mouseClick(PageAsks::yes(strip), Qt::LeftButton);
    QCOMPARE(m_replies.size(), 1);
}

/// A button goes down only where it can be pressed by then.
void tst_QuestionStrip::doubleClickLandsOnNothing()
{
    PageQuestionBox *strip = ask(question());
    QPushButton *yes = PageAsks::yes(strip);
    QTest::mouseClick(yes, Qt::LeftButton);
    QTest::mousePress(yes, Qt::LeftButton);
    PageAsks::waitUntilAnswerable(strip);
    QTest::mouseRelease(yes, Qt::LeftButton);
    QVERIFY(m_replies.isEmpty());
    QVERIFY(strip->isVisible());
}

void tst_QuestionStrip::keyHeldDownAnswersNothing()
{
    PageQuestion asked = question();
    asked.shape = PageQuestion::Shape::Box;
    PageQuestionBox *box = ask(asked);
    QTRY_VERIFY(PageAsks::yes(box)->hasFocus());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, {}, true);
        QCoreApplication::sendEvent(PageAsks::yes(box), &again);
        QTest::keyRelease(PageAsks::yes(box), key);
    }
    QVERIFY(m_replies.isEmpty());
}

void tst_QuestionStrip::windowOverItTakesTheAnswerAway()
{
    PageQuestionBox *strip = ask(question());
    PageAsks::waitUntilAnswerable(strip);
    BrowserWindow *other = m_frame->open(u"http://two/"_s);
    other->setGeometry(m_form->geometry());
    QVERIFY(!PageAsks::yes(strip)->isEnabled());
    other->close();
    QVERIFY(!PageAsks::yes(strip)->isEnabled());
    PageAsks::yes(strip)->click();
    QVERIFY(m_replies.isEmpty());
    PageAsks::press(PageAsks::yes(strip));
    QCOMPARE(m_replies.size(), 1);
}

void tst_QuestionStrip::windowThatGoesFromOverItTakesTheAnswerAway()
{
    m_form->move(0, 0);
    BrowserWindow *other = m_frame->open(u"http://two/"_s);
    other->setGeometry(0, 0, 300, 300);
    PageQuestionBox *strip = ask(question());
    other->move(500, 300);
    QVERIFY(!strip->isAnswerable());
    PageAsks::waitUntilAnswerable(strip);
    QVERIFY(PageAsks::yes(strip)->isEnabled());
    m_form->move(10, 0);
    QVERIFY(!PageAsks::yes(strip)->isEnabled());
}

void tst_QuestionStrip::menuOverItTakesTheAnswerAway()
{
    PageQuestionBox *strip = ask(question());
    PageAsks::waitUntilAnswerable(strip);
    QMenu menu(m_frame->window());
    menu.addAction(u"Item"_s);
    menu.popup(PageAsks::yes(strip)->mapToGlobal(QPoint(0, 0)));
    QVERIFY(!PageAsks::yes(strip)->isEnabled());
    menu.close();
    PageAsks::yes(strip)->click();
    QVERIFY(m_replies.isEmpty());
    QTRY_VERIFY(PageAsks::yes(strip)->isEnabled());
}

void tst_QuestionStrip::secondQuestionBeginsAnew()
{
    PageQuestionBox *first = ask(question(u"one"_s));
    ask(question(u"two"_s));
    const QPoint place = PageAsks::no(first)->mapTo(m_form, QPoint(3, 3));
    PageAsks::press(PageAsks::no(first));
    QCOMPARE(m_replies.size(), 1);
    const PageQuestionBox *second = PageAsks::shownIn(m_form);
    QWidget *hit = m_form->childAt(place);
    QVERIFY(hit && second->isAncestorOf(hit));
    QTest::mouseDClick(hit, Qt::LeftButton);
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(!PageAsks::no(second)->isEnabled());
}

void tst_QuestionStrip::minimizedWindowBeginsAnew()
{
    PageQuestionBox *strip = ask(question());
    PageAsks::waitUntilAnswerable(strip);
    m_form->showMinimized();
    QVERIFY(!strip->isAnswerable());
    m_form->showNormal();
    QVERIFY(!strip->isAnswerable());
    PageAsks::press(PageAsks::yes(strip));
    QCOMPARE(m_replies.size(), 1);
}

void tst_QuestionStrip::goesWithThePage()
{
    ask(question());
    m_form->questions()->pageChanged(QUrl(u"http://two/"_s));
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies.first().answer == PageQuestion::Answer::Ended);
    QVERIFY(!PageAsks::shownIn(m_form));
    ask(question());
    m_form->close();
    QCOMPARE(m_replies.size(), 2);
    QVERIFY(m_replies.last().answer == PageQuestion::Answer::Ended);
}

QTEST_MAIN(tst_QuestionStrip)
#include "tst_questionstrip.moc"
