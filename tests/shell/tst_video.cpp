// The video window and the About box.
#include "shellsupport.h"

#include "platform/buildinfo.h"
#include "tests/support/scripteddialogs.h"
#include "platform/mediaplayercontrol.h"
#include "platform/twips.h"
#include "shell/formtv1.h"
#include "shell/frmabout.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace zol;
using namespace shelltest;

// Each slot drives the video window, the About box or the system-information button, then checks
// what reached the recording services (media, dialogs, links) that the base class supplies.
class VideoTest : public ShellTestBase {
    Q_OBJECT
private slots:
    // Fresh services before each test function and each data row mean that answers queued, logs
    // kept or flags set by one row never carry into the next; cleanup stops them again.
    void init() { startServices(); }
    void cleanup() { stopServices(); }

    void windowAndMenus()
    {
        Formtv1Form& v = formtv1();
        QCOMPARE(v.windowTitle(), QStringLiteral("数字影蝶机"));
        // Sizes and rectangles are written in twips through tw and twRect, so the expectations
        // follow the designed layout rather than pixel counts.
        QCOMPARE(v.Client->size(), QSize(tw(6930), tw(5535)));
        QCOMPARE(v.MediaPlayer->geometry(), twRect(600, 240, 5730, 5295));
        QVERIFY(!(v.windowFlags() & Qt::WindowMaximizeButtonHint));
        QStringList top;
        for (QAction* a : v.MenuBar->actions())
            top << a->text();
        QCOMPARE(top, zoltest::items(u"文件|设置|选台|说明|关于(&Y)"));
        QVERIFY(!v.MnuIteamabout->isVisible() && !v.MnuIteamabout->isEnabled());
        const QList<QAction*> channels = v.channelItems();
        QCOMPARE(channels.size(), 20);
        QCOMPARE(channels.first()->text(), QStringLiteral("中央台一套"));
        QCOMPARE(channels.last()->text(), QStringLiteral("网络电影台"));
        // Every playing channel has its own address; the channels stay
        // switched off until real addresses are supplied.
        QStringList addresses;
        // Every channel must be disabled, with or without an address; those whose data is empty
        // are left out, so the remaining addresses must equal build::channelPlaylists in the same
        // order.
        for (QAction* c : channels) {
            QVERIFY(!c->isEnabled());
            if (!c->data().toString().isEmpty())
                addresses << c->data().toString();
        }
        QCOMPARE(addresses, build::channelPlaylists());
        QCOMPARE(v.mnuiteammo->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        QCOMPARE(v.MnuIteamdown->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    }

    // Steps of 200 up and 300 down, never above 0 nor below -2800.
    void volumeSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("to");
        // Worked rows: from -200 a step up adds 200 and reaches 0, but from -100 it would pass 0
        // and so nothing changes. From -2500 a step down reaches -2800 exactly, but from -2600 it
        // would pass the limit. Below the limit, -2900 can still go up to -2700 but not further
        // down.
        QTest::newRow("0 up stays") << 0 << true << 0;
        QTest::newRow("0 down") << 0 << false << -300;
        QTest::newRow("-100 up stays") << -100 << true << -100;
        QTest::newRow("-200 up") << -200 << true << 0;
        QTest::newRow("-2500 down to the limit") << -2500 << false << -2800;
        QTest::newRow("-2600 down stays") << -2600 << false << -2600;
        QTest::newRow("-2700 down stays") << -2700 << false << -2700;
        QTest::newRow("-2900 up") << -2900 << true << -2700;
        QTest::newRow("-2900 down stays") << -2900 << false << -2900;
    }
    void volumeSteps()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, to);
        Formtv1Form& v = formtv1();
        // The starting volume is set directly on the player, so the menu step alone decides the
        // value that is compared.
        v.MediaPlayer->setVolume(from);
        (up ? v.MnuIteamup : v.MnuIteamdown)->trigger();
        QCOMPARE(v.MediaPlayer->volume(), to);
    }

    // What each command hands the player, in order.
    void commands()
    {
        Formtv1Form& v = formtv1();
        const QString film = folder->file(QStringLiteral("film.avi"));
        // The empty first answer acts as a cancelled file dialog, so only the second open hands
        // the film to the player.
        dialogs->fileAnswers << QString() << film;
        v.MnuIteamopen->trigger();   // cancelled
        v.MnuIteamopen->trigger();
        QVERIFY(dialogs->last().filter.startsWith(QStringLiteral("视频文件(*.AVI,*.ASF,*.MPEG)")));
        // The player reports the film at 1500. After the address fails, the window returns to the
        // film, and the log must show that position sent back.
        media->last->positionChanged(1500);
        dialogs->inputAnswers << QStringLiteral("http://video.example.org/a.asx") << QString();
        v.MnuIteamhttp->trigger();
        media->last->failed(QStringLiteral("refused"));  // the film plays on, quietly
        QTRY_COMPARE(v.MediaPlayer->fileName(), film);
        QVERIFY(media->log.contains(QStringLiteral("position 1500")));
        v.MnuIteamhttp->trigger();   // cancelled: the empty name stops
        QCOMPARE(dialogs->last().prompt, QStringLiteral("输入文件地址"));
        QCOMPARE(dialogs->last().title, QStringLiteral("地址框"));
        v.channel_Click(v.MnuIteambeijing);
        v.channel_Click(v.mnuiteam6);
        v.channel_Click(v.mnuiteammovie);
        const QStringList playlists = build::channelPlaylists();
        // Expected sources, traced: the film, the address, the film again after the failure, an
        // empty name from the cancelled address box, an empty name for the Beijing channel (no
        // address), then playlist entries 4 and 17 for channel 6 and the film channel.
        QCOMPARE(media->log.filter(QStringLiteral("source")),
                 (QStringList{QStringLiteral("source ") + film,
                              QStringLiteral("source http://video.example.org/a.asx"),
                              QStringLiteral("source ") + film,
                              QStringLiteral("source "), QStringLiteral("source "),
                              QStringLiteral("source ") + playlists.at(4),
                              QStringLiteral("source ") + playlists.at(17)}));
        QCOMPARE(v.MediaPlayer->fileName(), playlists.at(17));

        // Each size entry is paired with the display-size number the player must hold once that
        // entry has been triggered.
        const std::pair<QAction*, int> sizes[] = {
            {v.MnuIteamxiao, 1}, {v.MnuIteamda, 3}, {v.mnuiteammo, 4}};
        for (const auto& [item, size] : sizes) {
            item->trigger();
            QCOMPARE(v.MediaPlayer->displaySize(), size);
        }
        // The examp entry asks the links service to open zolupdate.txt from the program folder.
        v.examp->trigger();
        QCOMPARE(links->calls.last(), QStringLiteral("text ") + folder->file(QStringLiteral("zolupdate.txt")));
    }

    // Without a player that can play, a chosen file gets the reason once;
    // the empty address of a cancelled 位置 gets none.
    void noPlayer()
    {
        // A non-empty reason makes the media service refuse to play. The chosen film then shows it
        // once, while the address box (with no answer queued, so empty) adds no second prompt.
        media->unavailable = QStringLiteral("无法播放声音和视频");
        Formtv1Form& v = formtv1();
        dialogs->fileAnswers << folder->file(QStringLiteral("film.avi"));
        v.MnuIteamopen->trigger();
        v.MnuIteamhttp->trigger();
        QCOMPARE(dialogs->prompts().filter(media->unavailable).size(), 1);
    }

    // 关闭 ends the program; the close box closes this window alone.
    void closing()
    {
        // EndRecorder counts requests to end the program, so the two comparisons separate the
        // menu's close from the window's close box.
        EndRecorder end;
        frmzolmaincs().Show();
        formtv1().Show();
        formtv1().MnuIteamclose->trigger();
        QCOMPARE(end.ends, 1);
        // Closing the video window unloads its form but leaves the main window showing, and adds
        // no end.
        QVERIFY(formtv1().close());
        QVERIFY(!DefaultForm<Formtv1Form>::loaded());
        QVERIFY(frmzolmaincs().isVisible());
        QCOMPARE(end.ends, 1);
        zoltest::flushDeletes();
    }

    void aboutBox()
    {
        FrmzolmaincsForm& m = frmzolmaincs();
        m.mnuabout->trigger();
        FrmAboutForm* about = &frmAbout();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("关于 ") + programTitle());
        QCOMPARE(about->Label5->text(), QStringLiteral("出  品：B r e v a n d "));
        QCOMPARE(about->Label4->text(), QStringLiteral("网  址：") + build::webPage());
        QCOMPARE(about->Label3->text(), QStringLiteral("E-Mail：") + build::mailAddress());
        QCOMPARE(about->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(about->Label2->geometry(), twRect(1320, 840, 3375, 375));
        QVERIFY(about->Label2->font().bold());
        QTest::mouseClick(about->cmdOK, Qt::LeftButton);
        QVERIFY(!about->isVisible());
        m.mnuabout->trigger();
        // The same address proves that OK only hid the box and that the menu showed the loaded
        // form again.
        QCOMPARE(&frmAbout(), about);   // shown again, not loaded anew
        QVERIFY(about->isVisible());
    }

    // The system-information program: the first lookup names it, the second
    // names the folder that must hold it; otherwise the message.
    void systemInformation_data()
    {
        QTest::addColumn<QString>("programs");   // on the PATH
        QTest::addColumn<bool>("refuse");        // the start fails
        QTest::addColumn<QString>("started");    // empty: the message
        // Rows with programs on the PATH: when both cpu-x and hardinfo2 are present, only
        // hardinfo2 is started. Only xterm, which neither lookup names, leads to the message.
        QTest::newRow("none") << "" << false << "";
        QTest::newRow("first lookup") << "kinfocenter" << false << "kinfocenter";
        QTest::newRow("first lookup first in its list") << "cpu-x hardinfo2" << false << "hardinfo2";
        QTest::newRow("folder lookup") << "hardinfo" << false << "hardinfo";
        QTest::newRow("cannot start") << "kinfocenter" << true << "";
        QTest::newRow("other programs only") << "xterm" << false << "";
    }
    void systemInformation()
    {
        QFETCH(QString, programs);
        QFETCH(bool, refuse);
        QFETCH(QString, started);
        const QString bin = folder->file(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        // Each listed name becomes an executable shell script in bin. SkipEmptyParts keeps the
        // empty "none" row from creating a file.
        for (const QString& name : programs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QFile f(bin + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is cut down to bin alone, so only the scripted programs can be found. It is put
        // back right after the click, before any comparison can end the test early.
        qputenv("PATH", QFile::encodeName(bin));
        links->refuseToStart = refuse;
        QTest::mouseClick(frmAbout().cmdSysInfo, Qt::LeftButton);
        qputenv("PATH", path);
        if (!started.isEmpty()) {
            QCOMPARE(links->calls, QStringList{QStringLiteral("start ") + bin + QLatin1Char('/') + started});
            QCOMPARE(dialogs->count(), 0);
        } else {
            // Without a started program, exactly one OK-only message with the program's title must
            // appear.
            zoltest::verifyOneMessage(*dialogs, QStringLiteral("此时系统信息不可用"), programTitle(), vbOKOnly);
        }
    }
};

ZOL_TEST(VideoTest)
#include "tst_video.moc"
