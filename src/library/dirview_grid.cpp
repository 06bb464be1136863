// The thumbnail grid's model and cell drawing.
#include "library/dirview_grid.h"

#include <QPainter>
#include <QPalette>

#include <cstring>

#include "library/dirview_draw.h"

namespace px {

// The placeholder is drawn once per model; if drawing fails, Placeholder_ stays null and cells
// without a picture show nothing.
TThumbModel::TThumbModel(QObject* parent) : QAbstractListModel(parent) {
    TDib placeholder;
    DibInit(placeholder);
    if (DrawListPlaceholder(placeholder)) Placeholder_ = DibToImage(placeholder);
    // The TDib is freed either way; only the QImage made from it is kept.
    DibFree(placeholder);
}

// Every row starts with a null picture and the count returns to zero; the begin/end pair makes
// views drop every index they hold.
void TThumbModel::Reset(const std::vector<std::string>& names) {
    beginResetModel();
    Rows_.clear();
    Rows_.reserve(names.size());
    for (const std::string& n : names) Rows_.push_back({QString::fromStdString(n), QImage()});
    Pictures_ = 0;
    endResetModel();
}

void TThumbModel::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(Rows_.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    // Pictures_ counts rows with a non-null picture, so it must be lowered before the row goes.
    if (!Rows_[static_cast<size_t>(row)].Picture.isNull()) --Pictures_;
    Rows_.erase(Rows_.begin() + row);
    endRemoveRows();
}

void TThumbModel::SetPicture(int row, QImage picture) {
    // A null picture is ignored, so it can neither blank a row nor unbalance the count.
    if (row < 0 || row >= static_cast<int>(Rows_.size()) || picture.isNull()) return;
    TRow& r = Rows_[static_cast<size_t>(row)];
    // Only a row's first picture is counted; a replacement keeps the count as it was.
    if (r.Picture.isNull()) ++Pictures_;
    r.Picture = std::move(picture);
    const QModelIndex i = index(row);
    // Only the decoration changes, so views repaint the picture without re-reading the name.
    emit dataChanged(i, i, {Qt::DecorationRole});
}

bool TThumbModel::HasPicture(int row) const {
    return row >= 0 && row < static_cast<int>(Rows_.size()) && !Rows_[static_cast<size_t>(row)].Picture.isNull();
}

int TThumbModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(Rows_.size());
}

QVariant TThumbModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(Rows_.size())) return {};
    const TRow& r = Rows_[static_cast<size_t>(index.row())];
    // The file name serves both as the text under the picture and as the tooltip.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return r.Name;
    if (role == Qt::DecorationRole) return r.Picture.isNull() ? Placeholder_ : r.Picture;
    return {};
}

TThumbDelegate::TThumbDelegate(const TThumbModel& model, const bool* ready, QObject* parent)
    : QStyledItemDelegate(parent), Model_(model), Ready_(ready) {}

QSize TThumbDelegate::CellSize(const QFontMetrics& fm) {
    // The picture cell plus a line of text below it and a little air.
    return QSize(kListCellW, kListThumbH + fm.height() + 5 + 12);
}

QSize TThumbDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.fontMetrics);
}

void TThumbDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A null ready pointer means cells are always drawn.
    if (Ready_ && !*Ready_) return;
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor selColor(0, 128, 255);
    p->save();
    if (selected) {
        // Two nested one-pixel frames: 2 in from the left and top, 1 from
        // the right and bottom, then one more all round.
        p->setPen(selColor);
        p->setBrush(Qt::NoBrush);
        const QRect outer = cell.adjusted(2, 2, -1, -1);
        // A one-pixel pen outlines one pixel beyond a rectangle's width and height, hence the
        // extra -1 on each frame.
        p->drawRect(outer.adjusted(0, 0, -1, -1));
        p->drawRect(outer.adjusted(1, 1, -2, -2));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics& fm = option.fontMetrics;
    const int th = fm.height();
    // Picture and text are centred together: in a 196 x 168 cell with a 16-pixel line, x = left +
    // 8 and y = top + (168 - 135 - 16 - 5) / 2 = top + 6.
    const int x = cell.left() + (cell.width() - kListThumbW) / 2;
    const int y = cell.top() + (cell.height() - kListThumbH - th - 5) / 2;
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    // Falls back to the model's placeholder when the row gives a null image.
    p->drawImage(QPoint(x, y), picture.isNull() ? Model_.Placeholder() : picture);

    // The text box is at most the cell width less 12, plus one pixel, and the name is elided to
    // that width with an ellipsis.
    const int tw = std::min(fm.horizontalAdvance(text), cell.width() - 12) + 1;
    const QRect box(cell.left() + (cell.width() - tw) / 2, y + kListThumbH + 6, tw, th + 1);
    p->setPen(option.palette.color(QPalette::Text));
    p->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, tw));
    // Restores the pen and brush that were changed for the frames and the text.
    p->restore();
}

}  // namespace px
