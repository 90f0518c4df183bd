// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// A FIFO put in place of a file, whose writer never comes.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace grimstol::test {

// Makes a FIFO and renames it over the path, as a swap during play does. No
// writer opens it; but should the code under test wait in an open of it, a
// writer comes after all a few seconds later, so that the test ends and fails
// (ReaderWaited) instead of hanging for good.
class TFifoWithoutWriter {
public:
    explicit TFifoWithoutWriter(const QString& path);
    TFifoWithoutWriter(const TFifoWithoutWriter&) = delete;
    TFifoWithoutWriter& operator=(const TFifoWithoutWriter&) = delete;
    ~TFifoWithoutWriter();

    bool Made() const { return fifo_ >= 0; }
    // Whether anything was found waiting to open it for reading.
    bool ReaderWaited() const { return waited_; }

private:
    void Rescue();

    int fifo_ = -1;  // an O_PATH descriptor: the FIFO itself, wherever its name goes
    std::atomic<bool> waited_{false};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread rescuer_;
};

}  // namespace grimstol::test
