// The dialog layer plugged into the application object: its dialogs are built
// by the constructor's steps, the frame loop reaches fades, relayout, option
// reading and the message box through `parts`, and modal waits run the
// application's frames.
#include <cmath>
#include <cstdio>
#include <exception>

#include "framework/fonts.h"
#include "framework/fxlapp.h"
#include "framework/fxllog.h"
#include "platform/platform.h"

namespace {

TFXLScreenShape shapeOf(const TShapeClass& c) {
  TFXLScreenShape s;
  s.screenAspect = float(screenAspect);
  s.mode169 = c.shape == TWindowShape::R16to9;
  s.mode1610 = c.shape == TWindowShape::R16to10;
  s.freeWide = c.shape == TWindowShape::Free;
  s.freeWideFixed = s.freeWide && std::fabs(c.shapeRatio - 1.7067f) < 0.001f;
  return s;
}

}  // namespace

void TFXLApplication::installDialogLayer() {
  TFXLDialogSystem& s = dialogs;
  TFXLDialogModel& m = s.model;

  // Modal waits run this application's frames. Headless, a wait runs one frame
  // and then takes the responder's answer (or the box's default): nothing can
  // answer later, so no wait may block.
  m.runFrame = [this] {
    runFrame(true);
    return !platform_->headless();
  };
  // Texts are measured with the bitmap fonts' width tables, in the current font.
  m.textWidth = [](std::string_view text) { return fontTextWidth(text, false); };
  m.getFont = [] { return currentFont; };
  m.setFont = [](int font) { currentFont = font; };
  m.isClosing = [this] { return isClosing(); };
  m.isRunning = [this] { return appState == kAppRunning; };
  m.raiseEvent = [this](int x, int y) { raiseEvent(x, y); };
  m.scoreListDialog = [] { return scoreListDlg; };
  s.files.isRunning = [this] { return appState == kAppRunning; };
  s.files.probeGL = [this] { probeGL(false); };
  s.boxes.platformBox = [this](std::string_view text, std::string_view caption) {
    platform_->systemMessageBox(std::string(caption), std::string(text), kt::SystemBoxKind::Ok);
    return 1;
  };
  s.boxes.installAsMessageRoute();

  // The option record as the frame loop and the window code use it.
  auto toDisplay = [this] {
    const TFXLOptions& o = dialogs.files.appopt;
    display.fullScreen = o.fullscreenOn;
    if (o.windowSizeIndex >= 1) display.windowSizeEntry = o.windowSizeIndex;
    display.fullScreenMode = o.resolutionIndex;
    display.effectSoftShadows = dialogs.files.softShadowsOn();
    display.detailLevel = o.detailLevel;
  };
  auto syncLayout = [this] {
    dialogs.model.textSizeFactor = textSizeFactor;
    dialogs.shape = shapeOf(shape);
  };

  parts.buildFrameworkDialogs = [this] {
    dialogs.model.textSizeFactor = textSizeFactor;
    std::vector<TFXLDisplayMode> modes, sizes;
    for (const tScreenMode& mode : fullscr->modes) modes.push_back({mode.width, mode.height, mode.bits});
    for (int32_t i = 1; i <= kWindowSizeCount; ++i) {
      const tScreenMode& w = windowSizeEntry(i);
      sizes.push_back({w.width, w.height, 0});
    }
    dialogs.buildFrameworkDialogs(programName, modes, sizes);
    fillFullscreenModes(dialogs.model, dialogs.ids, modes);
    dialogs.model.baseDialog = dialogs.ids.windowPanel;
  };
  parts.loadOptionDialogs = [this, toDisplay] {
    dialogs.files.loadFrameworkDialogs();
    dialogs.files.applyOptions(true);
    toDisplay();
  };
  parts.saveOptionDialogs = [this] {
    try {
      dialogs.files.saveFrameworkDialogs();
    } catch (const std::exception& e) {
      fxlLog(std::string("option dialogs not saved: ") + e.what());
    }
  };
  parts.applyOptions = [this, toDisplay] {
    dialogs.files.applyOptions(true);
    toDisplay();
  };
  // The first-start mark: "first" or "second" in the options dialog's folder
  // edit once a state file held it; until then the application's own value.
  parts.readFolderCaption = [this] {
    const std::string c = dialogs.folderCaption();
    return c == "first" || c == "second" ? c : folderCaption;
  };
  parts.writeFolderCaption = [this](const std::string& text) {
    folderCaption = text;
    dialogs.setFolderCaption(text);
  };
  parts.applyBenchmarkChoice = [this](const TBenchmarkChoice& c) {
    dialogs.applyGraphicsChoice(c.foundMode, c.shadows, c.softShadows, c.detail3D, c.effectsDetail);
  };
  parts.applySafeStart = [this](bool reducedEffects, int32_t entry) {
    dialogs.applySafeStart(reducedEffects, entry);
  };
  // The window panel's minimise and move buttons serve a window only; the
  // resize handle is never offered (the window's own border resizes it).
  parts.updateWindowButtons = [this](bool switched) {
    const int wp = dialogs.ids.windowPanel;
    if (wp < 1 || dialogs.model.dialog(wp).elementCount < 4) return;
    dialogs.model.setVisible(wp, 2, !switched);
    dialogs.model.setVisible(wp, 3, !switched);
    dialogs.model.setVisible(wp, 4, false);
  };
  parts.addMessageButtons = [this] {
    if (dialogs.ids.messageDialog >= 1 && dialogs.ids.msgButtonCenter < 1)
      addMessageButtons(dialogs.model, dialogs.ids);
  };
  parts.relayout = [this, syncLayout] {
    syncLayout();
    dialogs.relayout(true, -1, false);
  };
  parts.relayoutAll = [this, syncLayout] {
    syncLayout();
    dialogs.relayoutAll();
  };
  parts.updateFades = [this] { dialogs.model.updateFades(); };
  parts.showFrameRate = [this](float rate, const std::string& note, bool shown) {
    const int od = dialogs.ids.optionsDialog, wp = dialogs.ids.windowPanel;
    if (od < 1 || wp < 1) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(rate));
    dialogs.model.setCaption(od, fxlopt::fpsValue, buf);
    const int fps = dialogs.ids.fpsLabel;
    // A hidden label's text would only change the picture's checksum (its
    // long text lies in the shared pool) and draw still frames anew.
    if (shown) dialogs.model.setCaption(wp, fps, std::string(kFpsCaption) + " " + buf + " " + note);
    dialogs.model.setVisible(wp, fps, shown);
    TFXLElement& el = dialogs.model.element(wp, fps);
    el.x = el.baseX = 620;
    el.y = 0;
  };
  parts.showWindowSize = [this](int32_t w, int32_t h) {
    const int od = dialogs.ids.optionsDialog;
    if (od < 1) return;
    dialogs.model.setCaption(od, fxlopt::windowWidth, std::to_string(w));
    dialogs.model.setCaption(od, fxlopt::windowHeight, std::to_string(h));
  };
  parts.frameworkMessageBox = [this](const std::string& text, const std::string& caption,
                                     const std::string& button) {
    return dialogs.boxes.messageBox(text, caption, 0, button, 0, false);
  };
  parts.showErrorDialog = [this](const std::string& text) { dialogs.boxes.showError(text); };
  parts.getFragment = [this](const std::string& key) { return dialogs.texts.getFragment(key); };
}
