#pragma once
// The picture information box: the jigsaw's thumbnail, its information text
// and the facts of the game in play. Made once at start-up and reused; the
// open and load code fill the thumbnail and the text, the info command fills
// the facts and shows the box modally.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace px {

class TLanguage;

// What the info command shows about the game in play.
struct TInfoFacts {
    std::string JigName;        // the jigsaw's name
    std::string SavedGameName;  // the saved game's file name; empty when none is loaded
    int32_t Pieces = 0;
    int32_t SolvedPercent = 0;
    int32_t Unsolved = 0;
    std::string ShapesName;     // the names of the shape and border styles
    std::string BordersName;
    bool Rotation = false;      // the game turns pieces
    bool Frame = false;         // the jigsaw has a frame piece
};

class TF_Info : public QDialog {
    Q_OBJECT
public:
    explicit TF_Info(QWidget* parent = nullptr);

    // The facts, each label taking its language text (section "Info",
    // keyed by its name) filled with its number.
    void ShowFacts(const TInfoFacts& facts, const TLanguage& lang);

    // The picture's information text, shown as it stands: a jigsaw's text is
    // never read as markup. Lines end with LF or CR LF.
    void SetInfoText(const std::string& text);
    std::vector<std::string> InfoLines() const;

    // The thumbnail, already fitted to 256 x 192 by its maker; a null image
    // clears it.
    void SetThumbnail(const QImage& picture);

    QWidget* P_Form = nullptr;
    QLabel* L_JigCap = nullptr;
    QLabel* L_Jig = nullptr;
    QLabel* L_Jig1 = nullptr;
    QLabel* L_PieceNum = nullptr;
    QLabel* L_SolvedPercent = nullptr;
    QLabel* l_UnsolvedNum = nullptr;
    QLabel* L_Shapes = nullptr;
    QLabel* L_Borders = nullptr;
    QLabel* L_Rotation = nullptr;
    QLabel* I_Shapes = nullptr;  // the marks before the last three facts
    QLabel* I_Borders = nullptr;
    QLabel* I_Rotation = nullptr;
    QLabel* I_ShowThumb = nullptr;
    QPlainTextEdit* M_Info = nullptr;
    QPushButton* B_Ok = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace px
