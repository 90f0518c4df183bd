// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include "platform/picturecache.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace grimstol {

TCanvas::TCanvas(QWidget* window) : window_(window) {}

void TCanvas::SetArea(const QRect& clientRect) {
    area_ = clientRect;
    ratio_ = window_->devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(area_.width() * ratio_)),
                     static_cast<int>(std::ceil(area_.height() * ratio_)));
    image_ = QImage(size.expandedTo(QSize(0, 0)), DrawingFormat);
    image_.fill(Qt::black);  // never shown before it is drawn on
    stride_ = image_.bytesPerLine();
    shown_ = QRegion();
    forgotten_ = QRegion();
    last_.clear();  // what the image held is gone; a batch open now is drawn whole
    placed_ = QRegion();
    scaled_.clear();
    window_->update(area_);
}

void TCanvas::BeginBatch() {
    if (batch_++ > 0) return;
    // On a screen of another pixel ratio the drawing starts afresh; Qt repaints the whole window.
    if (window_->devicePixelRatioF() != ratio_) SetArea(area_);
}

void TCanvas::EndBatch() {
    if (--batch_ > 0) return;
    Settle();
}

std::size_t TCanvas::PictureOf(const QImage& picture) {
    const qint64 key = picture.cacheKey();
    for (std::size_t known = 0; known < pictures_.size(); ++known)
        if (pictures_[known].cacheKey() == key) return known;
    pictures_.push_back(picture);
    return pictures_.size() - 1;
}

void TCanvas::DrawBatch() {
    if (image_.isNull()) return;
    painter_.begin(&image_);
    bits_ = image_.bits();  // once the painter made sure the pixels are the image's own
    const QRect area(QPoint(0, 0), area_.size());
    for (const TDrawing& drawing : drawings_) {
        const QImage& picture = pictures_[drawing.Picture];
        if (ratio_ == 1 && area.contains(drawing.Place) && picture.format() == image_.format()) {
            // Opaque rows of one format are copied as they are: a tile's row is a few dozen bytes,
            // and 32-byte moves, the last one overlapping, which the compiler lays inline, cost less
            // than the painter's work for each picture (what holds a full frame within 1.2 times
            // Qt's own drawing of the same pictures).
            CopyRows(bits_ + drawing.Place.y() * stride_ + drawing.Place.x() * 4, picture.constBits(),
                     picture.bytesPerLine(), static_cast<std::size_t>(drawing.Place.width()) * 4,
                     drawing.Place.height());
        } else {
            DrawScaledOrCut(drawing.Place, picture);
        }
    }
    painter_.end();
}

void TCanvas::DrawScaledOrCut(const QRect& place, const QImage& picture) {
    if (ratio_ == 1) {
        painter_.drawImage(place.topLeft(), picture);
    } else {
        const QRect device = ToDevice(place);
        const QImage& scaled = Scaled(picture);
        // Where the picture's pixels meet the device's whole (every cell of the board at 1.5 and
        // 2), the picture scaled once is copied as it is; elsewhere Qt scales it into its place.
        if (device.size() == scaled.size() && QPointF(device.topLeft()) == QPointF(place.topLeft()) * ratio_)
            painter_.drawImage(device.topLeft(), scaled);
        else
            painter_.drawImage(device, picture);
    }
}

QRect TCanvas::ToDevice(const QRect& rect) const {
    const auto device = [this](int logical) { return qRound(logical * ratio_); };
    return {QPoint(device(rect.left()), device(rect.top())),
            QPoint(device(rect.right() + 1) - 1, device(rect.bottom() + 1) - 1)};
}

const QImage& TCanvas::Scaled(const QImage& picture) {
    const qint64 key = picture.cacheKey();
    for (const TScaled& known : scaled_)
        if (known.Key == key) return known.Picture;
    // Tiles come and go as their files change: a few are kept.
    if (scaled_.size() >= 32) scaled_.clear();
    const QSizeF size = QSizeF(picture.size()) * ratio_;
    QImage scaled(qRound(size.width()), qRound(size.height()), DrawingFormat);
    QPainter painter(&scaled);
    painter.drawImage(scaled.rect(), picture);
    painter.end();
    return scaled_.emplace_back(TScaled{key, scaled}).Picture;
}

void TCanvas::Forget(const QRegion& clientRegion) {
    // A rectangle of negative size makes an empty region.
    const QRegion lost = clientRegion & area_;
    if (lost.isEmpty()) return;
    // What was drawn before goes first.
    Settle();
    shown_ -= lost;
    forgotten_ += lost;
    window_->update(lost);
}

void TCanvas::Settle() {
    // An empty batch leaves the screen, and what is known of it, as it was.
    if (drawings_.empty()) return;
    // A batch that repeats the last one drawing for drawing leaves every pixel as it was: nothing
    // is drawn (the frames of a level where nothing moves).
    if (drawings_ != last_) DrawBatch();
    pictures_.clear();
    lastKey_ = 0;
    // What the screen shows of a drawing is its place cut to the area.
    const QRect area(QPoint(0, 0), area_.size());
    const auto shows = [&](const TDrawing& drawing) { return (drawing.Place & area).translated(area_.topLeft()); };
    // A frame draws at the places of the last one (a board's cells): their region is kept.
    const bool samePlaces =
        std::equal(drawings_.begin(), drawings_.end(), last_.begin(), last_.end(),
                   [](const TDrawing& drawing, const TDrawing& last) { return drawing.Place == last.Place; });
    if (!samePlaces) {
        placed_ = QRegion();
        for (const TDrawing& drawing : drawings_) placed_ += shows(drawing);  // row by row: mostly appended
    }
    // Where any drawing differs from the last batch's at the same turn (or the last batch ends
    // sooner or later), both places change; where none does, every pixel holds what it held.
    const std::size_t turns = std::max(drawings_.size(), last_.size());
    const auto differs = [this](std::size_t turn) {
        return turn >= drawings_.size() || turn >= last_.size() || !(drawings_[turn] == last_[turn]);
    };
    std::size_t differing = 0;
    for (std::size_t turn = 0; turn < turns; ++turn)
        if (differs(turn)) ++differing;
    QRegion changed;
    if (differing * 4 > drawings_.size()) {
        // Many changes: the whole drawing (no pixel changes that nothing drew on), rather than a
        // region made of hundreds of pieces.
        changed = placed_;
    } else if (differing > 0) {
        for (std::size_t turn = 0; turn < turns; ++turn) {
            if (!differs(turn)) continue;
            if (turn < drawings_.size()) changed += shows(drawings_[turn]);
            if (turn < last_.size()) changed += shows(last_[turn]);
        }
    }
    // Unchanged, but where the window repainted it since, it shows again.
    if (!forgotten_.isEmpty()) {
        changed += placed_ & forgotten_;
        forgotten_ = QRegion();
    }
    shown_ += placed_;
    last_.swap(drawings_);
    drawings_.clear();
    if (changed.isEmpty()) return;
    for (const QRect& rect : changed)
        pixelsRepainted_ += static_cast<std::uint64_t>(rect.width()) * static_cast<std::uint64_t>(rect.height());
    window_->update(changed);
}

void TCanvas::Paint(QPainter& painter) const {
    if (shown_.isEmpty()) return;
    painter.save();
    painter.setClipRegion(shown_, Qt::IntersectClip);
    // In device pixels, so that the image is copied as it is, not scaled.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio_, 1 / ratio_), true);
    painter.drawImage(QPointF(area_.topLeft()) * ratio_, image_);
    painter.restore();
}

QImage TCanvas::Surface() const {
    QImage surface = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio_);
    const QRegion hidden = QRegion(QRect(QPoint(0, 0), area_.size())) - shown_.translated(-area_.topLeft());
    if (!hidden.isEmpty()) {
        QPainter painter(&surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(hidden);
        painter.fillRect(QRect(QPoint(0, 0), area_.size()), Qt::transparent);
    }
    return surface;
}

}  // namespace grimstol
