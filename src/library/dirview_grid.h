#pragma once
// The thumbnail grid of the open/save dialog: a list model whose rows follow
// the dialog's TThumbList row for row (a placeholder until a row's picture
// arrives) and the delegate that draws one cell: the picture centred, the
// file name under it, and the selection as two thin frames.
#include <QAbstractListModel>
#include <QImage>
#include <QStyledItemDelegate>

#include <vector>

#include "imaging/dib.h"
#include "settings/dib_image.h"

namespace px {

class TThumbModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TThumbModel(QObject* parent = nullptr);

    void Reset(const std::vector<std::string>& names);
    void RemoveRow(int row);
    void SetPicture(int row, QImage picture);
    bool HasPicture(int row) const;
    const QImage& Placeholder() const { return Placeholder_; }
    // Rows whose picture has arrived.
    int PictureCount() const { return Pictures_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct TRow {
        QString Name;
        QImage Picture;  // null: the placeholder
    };
    std::vector<TRow> Rows_;
    QImage Placeholder_;
    int Pictures_ = 0;
};

class TThumbDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Cells are drawn only while *ready is set: the dialog clears it while
    // it refills, so a half-built list never shows.
    TThumbDelegate(const TThumbModel& model, const bool* ready, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell's size for a font: the grid's spacing.
    static QSize CellSize(const QFontMetrics& fm);

private:
    const TThumbModel& Model_;
    const bool* Ready_;
};

}  // namespace px
