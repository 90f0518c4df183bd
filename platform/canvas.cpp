// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include "platform/picturecache.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace grimstol {

namespace {

// QRect's own intersection is not inline, and a frame takes hundreds.
QRect Meet(const QRect& a, const QRect& b) {
    return {QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
            QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom()))};
}

// A tile's row is a few dozen bytes: 32-byte moves, the last one overlapping, which the compiler
// lays inline, cost less than a call to memcpy for each row.
void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, std::size_t bytes, int rows) {
    if (bytes < 32) {
        for (int row = 0; row < rows; ++row, to += toStride, from += fromStride) std::memcpy(to, from, bytes);
        return;
    }
    const std::size_t last = bytes - 32;
    for (int row = 0; row < rows; ++row, to += toStride, from += fromStride) {
        for (std::size_t done = 0; done < last; done += 32) std::memcpy(to + done, from + done, 32);
        std::memcpy(to + last, from + last, 32);
    }
}

}  // namespace

// Why a batch may skip a picture. After a batch every pixel of the image holds the last of the
// batch's drawings that covers it. Where the next batch repeats, turn for turn, the same picture
// at the same place, and no drawing of either batch that differs covers the pixel, the same
// drawings cover it in the same order: it already holds the right one. So the places of the
// drawings that differ (both the old and the new ones) are dirty, a changed picture is copied
// whole, and a repeated one only where it meets a dirty place, in turn order.

TCanvas::TCanvas(QWidget* window) : window_(window) {}

void TCanvas::SetArea(const QRect& clientRect) {
    area_ = clientRect;
    ratio_ = window_->devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(area_.width() * ratio_)),
                     static_cast<int>(std::ceil(area_.height() * ratio_)));
    image_ = QImage(size.expandedTo(QSize(0, 0)), DrawingFormat);
    image_.fill(Qt::black);  // never shown before it is drawn on
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    bounds_ = image_.rect();
    shown_ = QRegion();
    forgotten_ = QRegion();
    turns_.clear();
    standing_.clear();
    pictures_.clear();
    lastPicture_ = 0;
    window_->update(area_);
}

void TCanvas::BeginBatch() {
    if (batch_++ > 0) return;
    // On a screen of another pixel ratio the drawing starts afresh; Qt repaints the whole window.
    if (window_->devicePixelRatioF() != ratio_) SetArea(area_);
}

void TCanvas::EndBatch() {
    if (--batch_ > 0) return;
    Apply();
}

std::size_t TCanvas::PictureOf(const QImage& picture, qint64 key) {
    const auto found =
        std::find_if(pictures_.begin(), pictures_.end(), [key](const TPicture& known) { return known.Key == key; });
    lastPicture_ = static_cast<std::size_t>(found - pictures_.begin());
    if (found == pictures_.end()) {
        QImage rows = InDrawingFormat(picture);
        // Scaled once here, so that nothing is scaled when the window paints.
        if (ratio_ != 1)
            rows = rows.scaled(qRound(rows.width() * ratio_), qRound(rows.height() * ratio_), Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
        pictures_.push_back({key, rows, rows.constBits(), rows.bytesPerLine(), rows.size(), false});
    }
    return lastPicture_;
}

QPoint TCanvas::ToDevice(int x, int y) const {
    return {qRound((x - area_.x()) * ratio_), qRound((y - area_.y()) * ratio_)};
}

void TCanvas::Forget(const QRect& clientRect) {
    // QRect's intersection would turn a rectangle of negative size into one of a pixel.
    if (clientRect.isEmpty()) return;
    const QRect lost = clientRect & area_;
    if (lost.isEmpty()) return;
    // What was drawn before goes first.
    if (!turns_.empty()) Apply();
    shown_ -= lost;
    forgotten_ += lost;
    window_->update(lost);
}

void TCanvas::Apply() {
    // An empty batch leaves the image, and what is known of it, as it was.
    if (turns_.empty()) return;
    const std::size_t count = turns_.size();
    const auto differs = [&](std::size_t turn) {
        return turn >= standing_.size() || turns_[turn].Key != standing_[turn].Key ||
               turns_[turn].Place != standing_[turn].Place;
    };
    std::size_t changes = standing_.size() > count ? standing_.size() - count : 0;  // cut off
    for (std::size_t turn = 0; turn < count; ++turn)
        if (differs(turn)) ++changes;

    std::vector<QRect> written;  // client rectangles
    if (changes * 4 > count) {
        // Copying it all costs less than finding what stays.
        for (const TTurn& turn : turns_) Join(written, Copy(turn, turn.Place));
    } else if (changes > 0) {
        QRegion dirty;
        for (std::size_t turn = 0; turn < std::max(count, standing_.size()); ++turn) {
            if (turn < count && differs(turn)) dirty += turns_[turn].Place;
            if (turn < standing_.size() && (turn >= count || differs(turn))) dirty += standing_[turn].Place;
        }
        const QRect around = dirty.boundingRect();
        for (std::size_t turn = 0; turn < count; ++turn) {
            const TTurn& drawing = turns_[turn];
            if (differs(turn)) {
                Join(written, Copy(drawing, drawing.Place));
            } else if (!Meet(around, drawing.Place).isEmpty() && dirty.intersects(drawing.Place)) {
                for (const QRect& rect : dirty) Join(written, Copy(drawing, rect));
            }
        }
    }
    QRegion drawn = RegionOf(written);
    // A repeated picture is not copied, but where the window repainted it since, it shows again.
    if (!forgotten_.isEmpty()) {
        std::vector<QRect> places;
        for (const TTurn& turn : turns_) Join(places, ToClient(Meet(turn.Place, bounds_)));
        drawn += RegionOf(places) & forgotten_;
        forgotten_ = QRegion();
    }
    if (!drawn.isEmpty()) {
        shown_ += drawn;
        window_->update(drawn);
    }

    standing_.swap(turns_);
    turns_.clear();
    // Pictures that no drawing of this batch used are let go.
    for (const TTurn& turn : standing_) pictures_[turn.Picture].Used = true;
    std::erase_if(pictures_, [](const TPicture& picture) { return !picture.Used; });
    for (TPicture& picture : pictures_) picture.Used = false;
    lastPicture_ = 0;
}

QRect TCanvas::Copy(const TTurn& turn, const QRect& part) {
    const QRect target = Meet(Meet(part, turn.Place), bounds_);
    if (target.isEmpty()) return {};
    const TPicture& rows = pictures_[turn.Picture];
    uchar* to = bits_ + target.y() * stride_ + target.x() * 4;
    const uchar* from = rows.Bits + (target.y() - turn.Place.y()) * rows.Stride + (target.x() - turn.Place.x()) * 4;
    CopyRows(to, stride_, from, rows.Stride, static_cast<std::size_t>(target.width()) * 4, target.height());
    pixelsCopied_ += static_cast<std::uint64_t>(target.width()) * static_cast<std::uint64_t>(target.height());
    return ToClient(target);
}

QRect TCanvas::ScaledToClient(const QRect& deviceRect) const {
    const auto down = [this](int device) { return static_cast<int>(std::floor(device / ratio_)); };
    const auto up = [this](int device) { return static_cast<int>(std::ceil(device / ratio_)); };
    const QRect rect(QPoint(down(deviceRect.left()), down(deviceRect.top())),
                     QPoint(up(deviceRect.right() + 1) - 1, up(deviceRect.bottom() + 1) - 1));
    return rect.translated(area_.topLeft());
}

QRegion TCanvas::RegionOf(const std::vector<QRect>& rects) {
    // Mostly each rectangle lies below the last, which the region appends.
    QRegion region;
    for (const QRect& rect : rects) region += rect;
    return region;
}

void TCanvas::Paint(QPainter& painter) const {
    if (shown_.isEmpty()) return;
    painter.save();
    painter.setClipRegion(shown_);
    // In device pixels, so that the image is copied as it is, not scaled.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio_, 1 / ratio_));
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
