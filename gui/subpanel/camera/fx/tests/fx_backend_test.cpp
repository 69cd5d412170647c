// The effect, logo and title views against the real back-end (the shared fixture), on the private X
// server: views and controllers live in this process at the sub panel's identity; xdotool drags a crop
// handle, the logo ball and the title gain as a finger would, and after each release the back-end's
// saved NEXT state, read with xmllint, holds the value the page shows (for the crop, from the echo).
#include <subpanelfx/SubEffectMain.h>
#include <subpanelfx/SubLogoMain.h>
#include <subpanelfx/TitleUI.h>

#include <subpanelcommon/CameraControlPanel.h>
#include <vxtoolkit/VXSlider.h>

#include <ptc/ModuleId.h>
#include <ucsfixture/RealBackEnd.h>
#include <vxstubs/VXStubFactory.h>
#include <xvfb/QtEnvironment.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace KeyDefine;

namespace {
// The environment object is registered during static initialisation, before any test runs;
// googletest takes ownership of the pointer, so it must not be deleted here.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// The saved NEXT state: the file under the root whose NEXT node carries the crop edges.
QString saved(const std::string& root, const char* element, const char* attribute) {
    // No file name is assumed: XML files below root are tried in the iterator's order and the
    // first non-empty value wins. An empty result covers a file not yet written as well as an
    // absent element or attribute, so callers poll instead of treating it as an error.
    QDirIterator it(QString::fromStdString(root), {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains("hundleLeft"))
            continue;
        QProcess x;
        // For PIP1 and hundleLeft the query is string((//NEXT//PIP1/@hundleLeft)[1]). The inner
        // parentheses make [1] pick the first match in the whole document, not one per parent, and
        // string() yields the bare value without the attribute's name and quotes.
        x.start("xmllint", {"--xpath", QString("string((//NEXT//%1/@%2)[1])").arg(element, attribute), path});
        x.waitForFinished(10000);
        QString v = QString::fromUtf8(x.readAllStandardOutput()).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

TEST(EffectViewsOnTheRealBackEnd, CropLogoAndTitleDragsAreSavedInTheNextState) {
    XVFB_REQUIRE_DISPLAY();
    // The last argument 0 keeps a value already set in the environment, so a caller can override
    // the built-in paths. These calls come before the fixture is constructed, so the values are in
    // place by then.
    setenv("ORVANTA_BUILD", FX_BUILD_DIR, 0);
    setenv("UCS_PROGRAM", FX_UCS_PROGRAM, 0);
    setenv("SYSDAEMONS", FX_SYSDAEMONS, 0);
    setenv("PTC_WORKERS", FX_PTC_WORKERS, 0);
    setenv("PTC_CATALOGUE", FX_PTC_CATALOGUE, 0);
    setenv("PYTHONPATH", FX_PYTHONPATH, 0);
    ucsfixture::RealBackEnd ucs;
    ASSERT_TRUE(ucs.ready()) << ucs.error();
    ucs.applyEnvironment();
    PTC::applyTestIdentityBase();

    vxstubs::VXStubFactory factory(vxstubs::kSubPanelOffset);
    ASSERT_TRUE(factory.initialize());
    SubEffectController controller;
    controller.setSubPanelFactoryInstance(&factory);
    // The id stays at -1 until the service answers the registration, so a non-negative id shows
    // that the link works in both directions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.clientId() >= 0; }, 30000)) << "no client id";

    QFont font;
    SubEffectMain tab(&font, nullptr);
    tab.setEffectController(&controller);
    tab.move(0, 0);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab, 30000));
    // A copy is edited, not the controller's own record. With kind 0 the target is FG1, whose crop
    // getEffectStatusCrop then returns.
    SceneCommonDefine::tagEffectStatus status = *controller.getEffectStatus();
    status.status = 1;
    status.kind = 0;
    controller.changeEffectAllStatus(&status);
    tab.slotMenuSelected(2);
    auto* crop = static_cast<SubEffectSubCrop*>(tab.page(2));
    crop->slotOnOffButtonSelected(1);
    // The controller stores a property only when its echo arrives, so bIsOn turning true proves a
    // full round trip through the back-end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.getEffectStatusCrop()->bIsOn; }, 20000)) << "no echo";
    crop->slotResetButtonSelected(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crop->panel()->isPanelDisabled(); }, 20000));
    // The event loop runs on for a moment so that what is still queued from the reset is handled
    // before the starting edge is read.
    QTest::qWait(200);
    const float before = controller.getEffectStatusCrop()->cropParam.fLeft;

    // The left edge's handle sits on the top side; a finger drags it 120 pixels to the right.
    EffectControlHundle* handle = crop->panel()->handle(HUNDLE_TOP);
    // xdotool works in screen coordinates, so the handle's centre is mapped to global ones.
    QPoint from = handle->mapToGlobal(handle->rect().center());
    auto x = [](const QStringList& a) { return xvfb::xdotool(a); };
    x({"mousemove", QString::number(from.x()), QString::number(from.y())});
    x({"mousedown", "1"});
    // Six steps of 20 pixels give the 120. The views share this process, so the wait inside the
    // loop is what lets them handle each move as it comes.
    for (int i = 1; i <= 6; ++i) {
        x({"mousemove", QString::number(from.x() + 20 * i), QString::number(from.y())});
        QTest::qWait(30);
    }
    x({"mouseup", "1"});
    // Both conditions matter: the echoed edge must have moved by more than 10 (from -100 it would
    // have to pass -90), and the panel must have seen the release, after which the value no longer
    // changes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return controller.getEffectStatusCrop()->cropParam.fLeft > before + 10 &&
                   !crop->panel()->isPressed();
        },
        20000))
        << "the edge did not move: " << controller.getEffectStatusCrop()->cropParam.fLeft;
    // The handle counts in tenths: a value of 425 means an edge at 42.5.
    const float shown = handle->GetVlaue() / 10.0f;
    EXPECT_NEAR(controller.getEffectStatusCrop()->cropParam.fLeft, shown, 0.05);
    // Dragging an edge by hand must drop the reset choice made earlier with
    // slotResetButtonSelected.
    EXPECT_EQ(controller.getEffectStatusCrop()->eResetType, SceneCommonDefine::RESET_TYPE_NO_CHOICE);

    // This local hides the function of the same name, which is why the calls below are written
    // ::saved.
    QString saved;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            saved = ::saved(ucs.root(), "PIP1", "hundleLeft");
            // The empty check is needed because toFloat gives 0 for an empty string, which would
            // pass for a saved edge if the shown one were near 0.
            return !saved.isEmpty() && std::abs(saved.toFloat() - shown) < 0.05f;
        },
        20000))
        << "saved " << saved.toStdString() << " shown " << shown;
    QImage shot = tab.grab().toImage();
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        shot.save(QString("%1/effect_tab_backend.png").arg(dir));
    tab.hide();

    // The logo of layer 2: its ball dragged by a finger, the last position saved at the release.
    SubLogoController logo;
    logo.setSubPanelFactoryInstance(&factory);
    // Layers count from 0 here and from 1 in the saved state, so iLayer 1 is read back below as
    // logo2.
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.iLogoID = 0;
    data.fPosX = 0;
    data.fPosY = 0;
    data.iLayer = 1;
    logo.setLogoInitData(&data);
    SubLogoMain logoPage(&font, nullptr);
    logoPage.resize(1264, 702);
    logoPage.setSubLogoController(&logo);
    logoPage.move(0, 0);
    logoPage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&logoPage, 30000));
    // The ball is placed only once the window is exposed, and its rectangle is read after that;
    // the drag would otherwise start from an outdated point.
    logoPage.initLogoPosition();
    CameraControlPanel* pad = logoPage.pad();
    QPoint ball = pad->mapToGlobal(pad->getBallVisibleRect().center());
    x({"mousemove", QString::number(ball.x()), QString::number(ball.y())});
    x({"mousedown", "1"});
    // The five steps end 80 pixels to the right and 40 up; screen y grows downwards, hence the
    // minus.
    for (int i = 1; i <= 5; ++i) {
        x({"mousemove", QString::number(ball.x() + 16 * i), QString::number(ball.y() - 8 * i)});
        QTest::qWait(40);
    }
    x({"mouseup", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return logo.getLogoHorizontalPosition() > 1; }, 20000))
        << "the ball did not move";
    const float lx = logo.getLogoHorizontalPosition(), ly = logo.getLogoVertialPosition();
    EXPECT_LT(ly, -0.1f) << "up is above the centre: negative, as the renderer places a location";
    // Saving happens in another process, so the file is polled. A missing value reads as 0 and
    // cannot match by accident, because lx is above 1 and ly below -0.1.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::abs(::saved(ucs.root(), "logo2", "posX").toFloat() - lx) < 0.01f &&
                   std::abs(::saved(ucs.root(), "logo2", "posY").toFloat() - ly) < 0.01f;
        },
        20000))
        << "saved " << ::saved(ucs.root(), "logo2", "posX").toStdString() << " for " << lx;
    logoPage.hide();

    // The gain of title layer 1 dragged upwards; the release saves the last value.
    SubTitleController title;
    title.setSubPanelFactory(&factory);
    // The title record reuses position fields for its controls: fPosX is the clip, fPosY the gain
    // and fSize the density. The gain therefore starts at 0, which gives the upward drag room to
    // show.
    SubCommonDefine::_tagTitleData t;
    t.iClientID = 2;
    t.iLayer = 0;
    t.fPosX = 50;
    t.fPosY = 0;
    t.fSize = 100;
    title.initialize(t);
    TitleUI titlePage(&font, nullptr);
    titlePage.setISubTitleController(&title);
    titlePage.move(0, 0);
    titlePage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&titlePage, 30000));
    titlePage.initializeTitleWidgetData();
    VXSLider* gain = titlePage.gainSlider();
    QPoint knob = gain->mapToGlobal(gain->handleRect().center());
    x({"mousemove", QString::number(knob.x()), QString::number(knob.y())});
    x({"mousedown", "1"});
    for (int i = 1; i <= 5; ++i) {
        x({"mousemove", QString::number(knob.x()), QString::number(knob.y() - 20 * i)});
        QTest::qWait(40);
    }
    x({"mouseup", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return title.getGainData() > 5; }, 20000)) << "the gain did not move";
    const float g = title.getGainData();
    // The slider counts in hundredths, so a slider value of 1250 is a gain of 12.5.
    EXPECT_FLOAT_EQ(g, gain->value() / 100.0f);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(::saved(ucs.root(), "title1", "gain").toFloat() - g) < 0.01f; }, 20000))
        << "saved " << ::saved(ucs.root(), "title1", "gain").toStdString() << " for " << g;
}

} // namespace
