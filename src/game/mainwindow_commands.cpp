// The main window's commands: the popup menu, the toolbar and the keys
// built from the command table and bound to one handler per command; the
// file, options, help and system commands. The game and pocket commands are
// in mainwindow_commands_game.cpp.
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

#include <filesystem>

#include "game/closequery.h"
#include "game/consolepanel.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "game/pocket_texts.h"
#include "game/report.h"
#include "game/shell.h"
#include "game/toolbar.h"
#include "game/toolbar_skin.h"
#include "game/websites.h"
#include "library/download_parvex.h"
#include "settings/about_parvex.h"
#include "settings/credits_parvex.h"
#include "settings/info.h"
#include "settings/lang_recaption.h"
#include "settings/options.h"
#include "settings/version.h"

namespace px {

// ---- Building ------------------------------------------------------------------------

void TF_Main::SetupCommands() {
    P_Toolbar = new TToolbar(this);
    P_Toolbar->setObjectName(QStringLiteral("P_Toolbar"));
    // The toolbar stands above the field, in the place a menu bar would take.
    setMenuWidget(P_Toolbar);
    Commands = BuildCommandMenu(*this, [this](TCommand command, int32_t tag, int32_t row) {
        RunCommand(command, tag, row);
    });
    P_Toolbar->BindHints(Commands);
    connect(P_Toolbar, &TToolbar::CommandClicked, this, [this](int32_t row) { RunCommandRow(row); });
    // The items this window captions and ticks itself, by their names.
    for (int32_t i = 0; i < kRecentFileCount; ++i)
        MI_FileLast[static_cast<size_t>(i)] = Commands.Actions[static_cast<size_t>(px::MI_FileLast0 + i)];
    MI_FileLastSep = Commands.Actions[px::MI_FileLastSep];
    for (int32_t k = 0; k < kPocketCount; ++k)
        MI_Pockets[static_cast<size_t>(k)] = Commands.Actions[static_cast<size_t>(px::MI_PocketsPocket1 + k)];

    // The progress panel wears the window skin, as the toolbar does.
    const TSkinBackgrounds skin = BuildSkinBackgrounds(LoadWindowSkinSheet(), kToolbarHeight, kToolbarHeight,
                                                       P_Progress->width());
    P_Progress->SetSkin(skin.ProgressBkg, skin.ProgressBarEmpty, skin.ProgressBar);

    P_Console = new TConsolePanel(P_Field);
    P_Console->setObjectName(QStringLiteral("P_Console"));
    connect(P_Console, &TConsolePanel::CommandEntered, this, [this](const QString& text) { ConsoleCommand(text); });

    // The window takes the keys its children leave: the shortcuts act on
    // their release.
    setFocusPolicy(Qt::StrongFocus);
    UpdateCommands();
}

TCommandState TF_Main::CommandState() const {
    TCommandState s;
    s.Loaded = Session_.Paths.bJigLoaded && Session_.Game != nullptr;
    s.Busy = !bUiEnabled || Busy.bBusy;
    s.SingleWin = Session_.Settings.PlaySettings.bSingleWin != 0;
    s.LastFileNum = Session_.Settings.LastFileNum;
    s.FullScreen = bFullScreen;
    if (s.Loaded) {
        s.Solved = Session_.Game->Play.bSolved != 0;
        const int32_t n = PieceCount(*Session_.Game);
        s.Selection = std::any_of(Session_.Game->Pieces.begin(), Session_.Game->Pieces.begin() + n,
                                  [](const TPiece& p) { return p.Selected != 0; });
        s.VisibleSide = Session_.Field.Wins[MW_SIDE1].Visible ? 1 : 0;
        s.ThumbVisible = Session_.Field.Wins[MW_THUMB].Visible != 0;
        s.GlassVisible = Session_.Field.GlassWin.Visible != 0;
        s.WeightOn = Session_.Game->Play.WeightPiece >= 0;
        for (int32_t k = 0; k < kPocketCount; ++k)
            s.PocketVisible[static_cast<size_t>(k)] =
                Session_.Field.Wins[static_cast<size_t>(MW_POCKET + k)].Visible != 0;
    }
    return s;
}

void TF_Main::UpdateCommands() {
    if (!P_Toolbar) return;  // before the commands are built
    CommandFlags = ComputeCommandFlags(CommandState());
    ApplyCommandFlags(Commands, CommandFlags);
    // The weight item says what it will do: take the weight off, or set
    // one. The button's hint follows the item's caption.
    if (QAction* weight = Commands.Actions[px::MI_GameWeight]) {
        const bool on = CommandFlags.Checked[px::MI_GameWeight];
        const char* key = on ? "MI_GameWeightOn" : "MI_GameWeightOff";
        std::string text = Session_.Lang.GetLangText("Main Form", key);
        if (text == key) text = on ? "Remove Weight" : "Weight";  // no language file holds it
        const QString caption = QString::fromStdString(text);
        if (weight->text() != caption) weight->setText(caption);
    }
    // The current window changes in play, by the pockets' keys, items and
    // buttons and by their close buttons; every one of them ends here, so
    // this is where the items that name it are made to agree.
    UpdateCurWinMenuCaptions();
    P_Toolbar->ApplyCommandFlags(CommandFlags);
    P_Toolbar->SetFullScreen(bFullScreen);
}

// ---- Dispatch ------------------------------------------------------------------------

void TF_Main::RunCommandRow(int32_t row) {
    if (row < 0 || row >= MI_Count) return;
    UpdateCommands();
    // Reached from a button or a key: the row must be usable as its menu
    // item would be.
    if (!IsRowEffective(CommandFlags, row)) return;
    const TCommandDef& d = kCommands[static_cast<size_t>(row)];
    RunCommand(d.Command, d.Tag, row);
}

void TF_Main::RunCommand(TCommand command, int32_t tag, int32_t row) {
    (void)row;
    switch (command) {
        case TCommand::None: break;
        case TCommand::Menu: MI_MenuClick(); break;
        case TCommand::FileOpen: MI_FileOpenClick(); break;
        case TCommand::FileSave: MI_FileSaveClick(); break;
        case TCommand::FileSaveAs: MI_FileSaveAsClick(); break;
        case TCommand::FileSaveImage: MI_FileSaveImageClick(); break;
        case TCommand::FileDownload: MI_FileDownloadClick(); break;
        case TCommand::FileLast: MI_FileLastClick(tag - 100); break;
        case TCommand::GameWin1: MI_GameSideClick(MW_SIDE0); break;
        case TCommand::GameWin2: MI_GameSideClick(MW_SIDE1); break;
        case TCommand::GameThumb: MI_GameThumbClick(); break;
        case TCommand::GameBkgAll: MI_GameBkgClick(true); break;
        case TCommand::GameBkgCur: MI_GameBkgClick(false); break;
        case TCommand::GameInfo: MI_GameInfoClick(); break;
        case TCommand::GameSelectAll: MI_GameSelectAllClick(); break;
        case TCommand::GameArrange: MI_GameArrangeClick(); break;
        case TCommand::GameGather: MI_GameGatherClick(); break;
        case TCommand::GameGlass: MI_GameGlassClick(); break;
        case TCommand::GameWeight: MI_GameWeightClick(); break;
        case TCommand::Pocket: MI_PocketsPocketClick(tag); break;
        case TCommand::PocketsTile: MI_PocketsLayoutClick(true); break;
        case TCommand::PocketsCascade: MI_PocketsLayoutClick(false); break;
        case TCommand::Options: MI_OptionsClick(); break;
        case TCommand::HelpCont: ShowHelpTopic("cont.htm"); break;
        case TCommand::HelpQuick: MI_HelpQuickClick(); break;
        case TCommand::HelpHomePage: MI_HelpHomePageClick(false); break;
        case TCommand::HelpProductHomePage: MI_HelpHomePageClick(true); break;
        case TCommand::HelpReport: MI_HelpReportClick(); break;
        case TCommand::HelpCredits: TF_Credits::ShowCredits(Session_.Lang, this); break;
        case TCommand::HelpAbout: {
            TActionScope act(bInAction);
            TF_About::ShowAboutBox(Session_.Lang, this);
            break;
        }
        case TCommand::FullScreen: MI_FullScreenClick(); break;
        case TCommand::Min: showMinimized(); break;
        case TCommand::Exit: close(); break;
    }
    UpdateCommands();
}

void TF_Main::MI_MenuClick() {
    UpdateCommands();
    Commands.Menu->popup(P_Toolbar->MenuAnchor());
}

// ---- Keys ------------------------------------------------------------------------------

// Presses and releases both go to the dispatcher: a shortcut acts on the
// release of the key pressed last.
void TF_Main::keyPressEvent(QKeyEvent* e) { keyReleaseEvent(e); }

void TF_Main::keyReleaseEvent(QKeyEvent* e) {
    // Keys typed into the console are its own.
    if (P_Console && P_Console->IsShown()) return;
    UpdateCommands();
    TKeyContext context;
    context.Busy = !bUiEnabled || Busy.bBusy;
    context.Ready = bFormReady;
    context.SingleWin = Session_.Settings.PlaySettings.bSingleWin != 0;
    context.Enabled = CommandFlags.Enabled;
    const TKeyOutcome out = FeedKeyEvent(KeyDispatcher, *e, context);
    e->accept();
    switch (out.Action) {
        case TKeyAction::None: break;
        case TKeyAction::Run: RunCommandRow(out.Row); break;
        case TKeyAction::SwapSides: SwapSides(); break;
        case TKeyAction::ToggleConsole: ShowConsole(!P_Console->IsShown()); break;
    }
}

// ---- File ------------------------------------------------------------------------------

std::string TF_Main::RunDownloadDialog() {
    if (!Download_) {
        TDownloadPaths paths;
        paths.sJigsPath = Session_.Paths.sJigsPath;
        paths.sCacheDir = Session_.Paths.sCacheDir;
        paths.sTempDn = Session_.Paths.sTempDn;
        paths.sThumbFile = Session_.Paths.sThumbFile;
        paths.sJigListFile = Session_.Paths.sJigListFile;
        Download_ = std::make_unique<TF_Download>(Session_.Lang, paths, Session_.Settings.Opts, this);
        TDownloadHooks hooks;
        // The game's own message boxes, over the dialog.
        hooks.Message = [this](const std::string& text, TDownAsk kind) {
            return AskOver(Download_.get(), text, kind);
        };
        hooks.ShowHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
        Download_->SetHooks(std::move(hooks));
    }
    return Download_->Run();
}

void TF_Main::MI_FileDownloadClick() {
    std::string first;
    {
        TActionScope act(bInAction);
        if (!act.Owns()) return;
        first = RunDownloadDialog();
    }
    // The offer runs its own command scope: it may open the jigsaw.
    if (!first.empty()) OfferFirstDownloaded(first);
}

// ---- Options ------------------------------------------------------------------------------

void TF_Main::MI_OptionsClick() {
    TActionScope act(bInAction);
    if (!act.Owns()) return;
    if (!F_Options) {
        F_Options = std::make_unique<TF_Options>(Session_.Lang, Session_.Paths.sLangDir, this);
        F_Options->ShowHelpTopic = [this](const std::string& topic) { ShowHelpTopic(topic); };
        F_Options->MsgBox = [this](const std::string& text, int32_t flags) {
            MsgBoxOwner(F_Options.get(), text, flags);
        };
    }
    const TOptionsValues before = OptionsValuesFrom(Session_.Settings);
    F_Options->LoadValues(before);
    if (F_Options->exec() != QDialog::Accepted) return;
    const TOptionsValues after = F_Options->Values();
    const TOptionsChanges changed = CompareOptionsValues(before, after);
    DropSelection();
    const bool wasSingle = Session_.Settings.PlaySettings.bSingleWin != 0;
    StoreOptionsValues(after, Session_.Settings);
    const bool loaded = Session_.Paths.bJigLoaded && Session_.Game != nullptr;
    if (loaded && !wasSingle && Session_.Settings.PlaySettings.bSingleWin != 0) {
        // One window from now on: the second side's pieces join the first.
        Host_.ShowSide(MW_SIDE0);
        const int32_t n = PieceCount(*Session_.Game);
        for (int32_t i = 0; i < n; ++i)
            if (Session_.Game->Pieces[static_cast<size_t>(i)].Win == MW_SIDE1)
                Session_.Game->Pieces[static_cast<size_t>(i)].Win = MW_SIDE0;
        PullPiecesIntoWindow(*Session_.Game, Session_.Field, Host_, MW_SIDE0, 1);
        SetModified();
    }
    if (changed.Look && loaded) RebuildReliefs(before.EmbossStyle != after.EmbossStyle);
    Session_.Field.Opts.Relief.EmbossStyle = Session_.Settings.Opts.EmbossStyle;
    Session_.Field.Opts.Relief.WoodStyle = Session_.Settings.Opts.WoodStyle;
    Session_.Field.Opts.Relief.WoodWidth = WoodWidthFor(Session_.Settings.Opts.WoodStyle);
    Session_.ApplyPlayOptions();
    // The chosen language is read again even when the choice stayed: its
    // file may have been installed or edited since it was last read.
    Session_.Lang.LoadLanguage(GetLangFilePath(Session_.Paths.sLangDir, Session_.Settings.sCurLang));
    const std::string help = GetHelpFilePath(Session_.Paths.sLangDir, Session_.Settings.sCurLang);
    Session_.Settings.sHelpFile =
        std::filesystem::is_regular_file(help) ? help : GetHelpFilePath(Session_.Paths.sLangDir, "english");
    Session_.Paths.sHelpFile = Session_.Settings.sHelpFile;
    RecaptionAllWindows(Session_.Lang);
    UpdateThumbnailCaption(Session_.Field.Wins[MW_THUMB], PocketTexts(Session_.Lang));
    for (int32_t i = MW_POCKET; i < MW_POCKET + kPocketCount; ++i) UpdatePocketCount(i);
    UpdateCurWinMenuCaptions();
    if (loaded) {
        Session_.DirtyMode = TDirtyMode::All;
        RedrawField();
    }
}

// ---- Help ------------------------------------------------------------------------------

void TF_Main::MI_HelpQuickClick() {
    if (Hooks.QuickHelpCommand) Hooks.QuickHelpCommand();
}

void TF_Main::MI_HelpHomePageClick(bool productPage) {
    // One page opens: the other sites are spares, not further tabs.
    ShellOpen(HomePageAddress(productPage));
}

std::string TF_Main::ReportPath() const {
    return (std::filesystem::path(Session_.Paths.sDocsDir) / std::string(kReportFileName)).string();
}

void TF_Main::MI_HelpReportClick() {
    TReportInput in;
    in.ProductName = std::string(ProductName);
    in.VersionText = VersionText();
    in.ReleaseDateText = ReleaseDateText();
    in.DateText = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    in.ExePath = QCoreApplication::applicationFilePath().toStdString();
    in.JigsPath = Session_.Paths.sJigsPath;
    in.SavesPath = Session_.Paths.sSavesPath;
    if (Session_.Game && Session_.Paths.bJigLoaded) {
        in.Game = Session_.Game.get();
        in.Windows = &Session_.Field;
    }
    in.sJig = Session_.Paths.sJig;
    in.sSolve = Session_.Paths.sSolve;
    in.sJigName = Session_.Paths.sJigName;
    in.Settings = &Session_.Settings;
    if (const QScreen* s = screen()) {
        in.ScreenW = s->geometry().width();
        in.ScreenH = s->geometry().height();
        in.BitsPerPixel = s->depth();
    }
    const QString point = QLocale().decimalPoint();
    in.DecimalSeparator = point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
    const std::string path = ReportPath();
    switch (MakeSystemReport(path, in, SystemReportSources())) {
        case TReportResult::Written:
            // Without a viewer on this desktop the report would seem never
            // to have been made: say where it is.
            if (!ShellOpen(path))
                MsgBoxOwner(this, Session_.Lang.GetLangTextF("Main Form", "MS_ReportNotShown", {path}),
                            kMsgIconInformation);
            break;
        case TReportResult::CannotCreate: break;
        case TReportResult::WriteFailed:
            MsgBoxOwner(this, "Cannot write the report \"" + path + "\".", kMsgIconError);
            break;
    }
}

}  // namespace px
