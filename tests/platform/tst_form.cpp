/*
 * Tests the form model through one sample form, whose default instance loads the first time it is
 * referenced. Its load and unload handlers bump file-level counters, and a flag lets it refuse to
 * close. init and cleanup unload every window, so each test starts with no instance and counts
 * from zero. The tests cover modal showing ended by hiding, unloading or destroying the form, the
 * close box, the drawing surface, Enter on the focused button, twip conversion and scripted
 * dialogs.
 */
#include "testsupport.h"

#include "tests/support/scripteddialogs.h"
#include "platform/form.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zol;
using zoltest::flushDeletes;

namespace {

// Counts Form_Load calls across every instance; reset in init, so a test sees 1 after its first
// reference and 2 after an unload and another reference.
int gLoads = 0;
int gUnloads = 0;
// Read by Form_QueryUnload as the cancel answer, so while it is true close() is refused and the
// form stays loaded.
bool gKeepOnClose = false;

class SampleForm : public Form {
public:
    SampleForm() : Form(QStringLiteral("sample"))
    {
        // Twips at fifteen to a pixel: 3000 wide gives the 200-pixel width that
        // twipsConvertAtFifteenToAPixel checks.
        setClientSize(3000, 2000);
        Command1 = makeButton(this, QStringLiteral("确定"), 120, 120, 1000, 375);
    }
    QPushButton* Command1 = nullptr;
    // Holds gLoads as it was when this instance loaded, so a reloaded instance shows 2 after one
    // unload.
    int loadsSeen = 0;

protected:
    void Form_Load() override
    {
        ++gLoads;
        loadsSeen = gLoads;
    }
    void Form_Unload() override { ++gUnloads; }
    void Form_QueryUnload(bool& cancel) override { cancel = gKeepOnClose; }
};

// Every reference goes through the default instance; the tests show that a call made while nothing
// is loaded runs Form_Load.
SampleForm& sample() { return DefaultForm<SampleForm>::get(); }

} // namespace

class FormModelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Unloading comes before the counters are reset, so unload handlers run for a form left by
        // an earlier test are not counted.
        unloadAllWindows();
        gLoads = gUnloads = 0;
        gKeepOnClose = false;
    }
    void cleanup() { unloadAllWindows(); }

    void firstReferenceLoadsOnce()
    {
        QVERIFY(!DefaultForm<SampleForm>::loaded());
        sample().Command1->setText(QStringLiteral("x"));  // a control reference loads it
        QCOMPARE(gLoads, 1);
        QVERIFY(DefaultForm<SampleForm>::loaded());
        // Showing and hiding an instance that is already loaded does not load it again, so gLoads
        // stays 1.
        sample().Show();
        sample().Hide();
        sample().Show();
        QCOMPARE(gLoads, 1);
        QCOMPARE(loadedFormNames(), QStringList{QStringLiteral("sample")});
    }

    void unloadThenReferenceLoadsAfresh()
    {
        SampleForm* first = &sample();
        first->Command1->setText(QStringLiteral("changed"));
        first->Unload();
        QVERIFY(!DefaultForm<SampleForm>::loaded());
        QCOMPARE(gUnloads, 1);
        QVERIFY(Form::loadedForms().isEmpty());
        // The first instance is destroyed here, before the next reference makes a second one;
        // `first` must not be used after this.
        flushDeletes();
        SampleForm* second = &sample();
        QCOMPARE(gLoads, 2);
        QCOMPARE(second->loadsSeen, 2);
        QCOMPARE(second->Command1->text(), QStringLiteral("确定"));  // design value again
        // Unloading something that is not loaded does nothing and loads nothing.
        second->Unload();
        // No default instance is loaded now, so this neither loads one nor runs Form_Unload: both
        // counters stay at 2.
        DefaultForm<SampleForm>::unload();
        QCOMPARE(gLoads, 2);
        QCOMPARE(gUnloads, 2);
    }

    void modalShowingEndsWhenHidden()
    {
        // A zero timer fires only once an event loop runs, here the one that Show(vbModal) enters.
        QTimer::singleShot(0, [] {
            QVERIFY(sample().isShownModally());
            QVERIFY(sample().isVisible());
            sample().Hide();
        });
        sample().Show(vbModal);   // comes back once the timer hides the window
        QVERIFY(!sample().isShownModally());
        QVERIFY(DefaultForm<SampleForm>::loaded());  // hidden, still loaded
        // Once the modal showing ends, the window's modality is back to NonModal.
        QCOMPARE(sample().windowModality(), Qt::NonModal);
    }

    void modalShowingEndsWhenUnloaded()
    {
        // Unloading from inside the modal loop must also end Show(vbModal); gUnloads is checked
        // after deferred deletions run.
        QTimer::singleShot(0, [] { sample().Unload(); });
        sample().Show(vbModal);
        QVERIFY(!DefaultForm<SampleForm>::loaded());
        flushDeletes();
        QCOMPARE(gUnloads, 1);
    }

    void modalShowingSurvivesDestruction()
    {
        // The window may be destroyed while its modal showing is still on the stack.
        QTimer::singleShot(0, [] {
            sample().Unload();
            // Destroys the window while Show(vbModal) is still on the stack; the test passes only
            // if Show then returns without touching the freed form.
            flushDeletes();
        });
        sample().Show(vbModal);
        QVERIFY(Form::loadedForms().isEmpty());
    }

    void closeBoxAsksTheWindow()
    {
        sample().Show();
        // Form_QueryUnload now sets cancel, so close() returns false and the form stays loaded and
        // visible.
        gKeepOnClose = true;
        QVERIFY(!sample().close());
        QVERIFY(DefaultForm<SampleForm>::loaded());
        QVERIFY(sample().isVisible());
        gKeepOnClose = false;
        QVERIFY(sample().close());
        QVERIFY(!DefaultForm<SampleForm>::loaded());
        QCOMPARE(gUnloads, 1);
    }

    void surfaceKeepsWhatWasDrawn()
    {
        sample().surface().addStaticLine(0, 900, 3000, 900, QColor(0, 0, 255));
        sample().surface().Line(300, 300, 2700, 300, QColor(255, 0, 0));
        sample().surface().Circle(1500, 1500, 300, QColor(255, 0, 0));
        // The static line is not counted among the drawn figures: only the line and the circle
        // are, and the static one is the one that survives Cls.
        QCOMPARE(sample().surface().drawn().size(), 2);
        const QImage img = sample().grab().toImage();
        QCOMPARE(img.pixelColor(tw(1500), tw(300)), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(tw(1500), tw(900)), QColor(0, 0, 255));
        // A circle centred at 1500 twips with radius 300 reaches 1800 twips, and tw(1800) is 120
        // pixels.
        QCOMPARE(img.pixelColor(tw(1500), tw(1800)), QColor(255, 0, 0));  // bottom of the circle
        // A second grab (a repaint) shows the same figures.
        QCOMPARE(sample().grab().toImage(), img);
        sample().surface().Cls();
        QCOMPARE(sample().surface().staticFigures().size(), 1);
        // After Cls the red line at tw(300) = 20 pixels is gone, while the static line remains.
        QVERIFY(sample().grab().toImage().pixelColor(tw(1500), tw(300)) != QColor(255, 0, 0));
    }

    // Enter, on the main keys or the keypad, clicks the focused command
    // button of a window shown either way, once however long it is held.
    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("repeats");  // presses the keyboard repeats while it is held
        QTest::newRow("Return") << false << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter, modal") << true << int(Qt::Key_Enter) << 0;
        QTest::newRow("keypad Enter held, modal") << true << int(Qt::Key_Enter) << 20;
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(bool, modal);
        QFETCH(int, key);
        QFETCH(int, repeats);
        int clicked = 0;
        connect(sample().Command1, &QPushButton::clicked, [&clicked] { ++clicked; });
        // The lambda runs inside the modal loop; for a modeless Show it runs once QTRY_VERIFY
        // below processes events.
        QTimer::singleShot(0, [key, repeats] {
            sample().Command1->setFocus();
            QTest::keyPress(sample().Command1, Qt::Key(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            for (int i = 0; i < repeats; ++i) {
                // The last argument marks each press as auto-repeat; these must not click again,
                // so clicked stays 1.
                QKeyEvent held(QEvent::KeyPress, key, Qt::KeypadModifier, QString(), true);
                QCoreApplication::sendEvent(sample().Command1, &held);
            }
            sample().Hide();
        });
        sample().Show(modal ? vbModal : vbModeless);
        // Processes events until the timer has run and hidden the form, which the modeless case
        // needs because Show returns at once.
        QTRY_VERIFY(!sample().isVisible());
        QCOMPARE(clicked, 1);
    }

    void twipsConvertAtFifteenToAPixel()
    {
        QCOMPARE(tw(15), 1);
        // Rounds to nearest: 7890/15 is exactly 526, 22/15 = 1.47 gives 1 and 23/15 = 1.53 gives
        // 2, as do 1000/15 = 66.7 giving 67 for the button width.
        QCOMPARE(tw(7890), 526);
        QCOMPARE(tw(22), 1);
        QCOMPARE(tw(23), 2);
        QCOMPARE(sample().width(), 200);
        QCOMPARE(sample().Command1->geometry(), QRect(8, 8, 67, 25));
    }

    void scriptedDialogsAnswerAndRecord()
    {
        ScriptedDialogs d;
        setProgramTitle(QStringLiteral("程序"));
        // One queued answer serves the first MsgBox; the second has none queued and gets vbOK, and
        // with no title it records the program title.
        d.messageAnswers << vbCancel;
        QCOMPARE(MsgBox(QStringLiteral("问"), vbOKCancel | vbInformation, QStringLiteral("提示")),
                 int(vbCancel));
        QCOMPARE(MsgBox(QStringLiteral("无标题")), int(vbOK));
        QCOMPARE(d.count(), 2);
        QCOMPARE(d.calls[0].title, QStringLiteral("提示"));
        QCOMPARE(d.calls[0].style, vbOKCancel | vbInformation);
        QCOMPARE(d.calls[1].title, QStringLiteral("程序"));
        QString answer;
        // With no input answer queued, InputBox returns false; likewise OpenFileDialog returns an
        // empty name when no file answer is queued.
        QVERIFY(!InputBox(QStringLiteral("p"), QString(), QString(), &answer));
        d.inputAnswers << QStringLiteral("abc");
        QVERIFY(InputBox(QStringLiteral("p"), QString(), QString(), &answer));
        QCOMPARE(answer, QStringLiteral("abc"));
        QVERIFY(OpenFileDialog(QStringLiteral("打开"), QStringLiteral("*.mp3")).isEmpty());
    }
};

ZOL_TEST(FormModelTest)
#include "tst_form.moc"
