// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace grimstol {

TCanvas::TCanvas(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TCanvas::SetArea(const QRect& clientRect) {
    setGeometry(clientRect);
    surface_ = QImage(clientRect.size(), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::transparent);
    update();
}

void TCanvas::Draw(int x, int y, const QImage& picture) {
    if (picture.isNull()) return;
    const QRect area = geometry();
    const QRect target = QRect(QPoint(x, y), picture.size()) & area;
    if (target.isEmpty()) return;

    // Opaque 32-bit rows copy straight onto the surface.
    QImage converted;
    const QImage* source = &picture;
    if (picture.format() != QImage::Format_RGB32) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        source = &converted;
    }

    const int sourceX = target.x() - x;
    const int sourceY = target.y() - y;
    const int destX = target.x() - area.x();
    const int destY = target.y() - area.y();
    const auto rowBytes = static_cast<std::size_t>(target.width()) * 4;
    const qsizetype destStride = surface_.bytesPerLine();
    const qsizetype sourceStride = source->bytesPerLine();
    uchar* dest = surface_.bits() + destY * destStride + destX * 4;
    const uchar* from = source->constBits() + sourceY * sourceStride + sourceX * 4;
    for (int row = 0; row < target.height(); ++row, dest += destStride, from += sourceStride)
        std::memcpy(dest, from, rowBytes);
    Changed(target.translated(-area.topLeft()));
}

void TCanvas::Forget(const QRect& clientRect) {
    const QRect area = geometry();
    const QRect lost = clientRect & area;
    if (lost.isEmpty()) return;
    const QRect local = lost.translated(-area.topLeft());
    uchar* dest = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    for (int row = local.top(); row <= local.bottom(); ++row)
        std::memset(dest + row * stride + local.x() * 4, 0, static_cast<std::size_t>(local.width()) * 4);
    Changed(local);
}

void TCanvas::EndBatch() {
    if (--batch_ == 0) Flush();
}

void TCanvas::Changed(const QRect& areaRect) {
    pending_ |= areaRect;
    if (batch_ == 0) Flush();
}

void TCanvas::Flush() {
    if (pending_.isEmpty()) return;
    update(pending_);
    pending_ = QRect();
}

void TCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), surface_, r);
}

}  // namespace grimstol
