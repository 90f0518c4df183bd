// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tests/support/fifo.h"

#include <QFile>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grimstol::test {

namespace {
// Far longer than any open that does not wait.
constexpr auto Patience = std::chrono::seconds(3);
}  // namespace

TFifoWithoutWriter::TFifoWithoutWriter(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray made = name + ".fifo";
    if (::mkfifo(made.constData(), 0600) != 0) return;
    fifo_ = ::open(made.constData(), O_PATH | O_CLOEXEC);
    if (fifo_ < 0 || ::rename(made.constData(), name.constData()) != 0) {
        if (fifo_ >= 0) ::close(fifo_);
        fifo_ = -1;
        return;
    }
    rescuer_ = std::thread([this] { Rescue(); });
}

TFifoWithoutWriter::~TFifoWithoutWriter() {
    if (rescuer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_one();
        rescuer_.join();
    }
    if (fifo_ >= 0) ::close(fifo_);
}

void TFifoWithoutWriter::Rescue() {
    // Through the descriptor, so that a file renamed over the FIFO later is
    // never opened. Opening for writing without waiting succeeds only while
    // a reader has the FIFO open, or waits in its open.
    const std::string self = "/proc/self/fd/" + std::to_string(fifo_);
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, Patience, [this] { return stopping_; })) return;
    while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
        const int writer = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            waited_ = true;
            ::close(writer);
        }
    }
}

}  // namespace grimstol::test
