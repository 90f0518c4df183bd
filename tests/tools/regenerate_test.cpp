// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/tools/picture_files.h"

namespace grimstol {

// The committed pictures are exactly what the maker draws, so the two never drift apart.
TEST(PictureMaker, RedrawsEveryCommittedPictureByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(GRIMSTOL_PICTURE_TOOL), {dir.path()});
    // False when the tool could not be started as well as when it runs for over a minute.
    ASSERT_TRUE(maker.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    ASSERT_EQ(maker.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    for (const QString& name : PictureFileNames()) {
        const QByteArray drawn = ReadWholeFile(dir.filePath(name));
        const QByteArray committed = ReadWholeFile(AssetPath(name));
        // ReadWholeFile returns an empty array for a missing file, so a picture missing on both
        // sides would pass the comparison below.
        EXPECT_FALSE(drawn.isEmpty()) << name.toStdString();
        EXPECT_TRUE(drawn == committed) << name.toStdString()
                                        << " differs from assets/: run `cmake --build <dir> --target pictures`";
    }
}

// A folder that does not exist must show in the exit code, which is what a build calling the tool
// can act on.
TEST(PictureMaker, FailsWhenItCannotWrite) {
    QProcess maker;
    maker.start(QStringLiteral(GRIMSTOL_PICTURE_TOOL), {QStringLiteral("/nonexistent/folder")});
    ASSERT_TRUE(maker.waitForFinished(60000));
    EXPECT_NE(maker.exitCode(), 0);
}

}  // namespace grimstol
