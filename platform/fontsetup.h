// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The font configuration, loaded without the part of fontconfig's own start-up that no program
// uses, and while the display is still being opened. Besides the configuration in use,
// fontconfig's initialisation parses every sample file it ships (its template folder), only so
// that fc-conflist can describe them: about a third of the font work a Qt program does before its
// first text.

#include <fontconfig/fontconfig.h>

#include <thread>

namespace grimstol {

// The configuration fontconfig itself would build (FONTCONFIG_FILE or the system's file, with
// everything it includes: the user's files, the font folders, the caches), with its fonts, or
// nullptr where fontconfig would fall back to something of its own. The caller owns it.
FcConfig* LoadFontConfiguration();

// Loads it on a thread of its own from construction on: opening the display mostly waits for the
// display server, and loading the configuration needs nothing of Qt. Not started when fontconfig's
// debug output is asked for (FC_DEBUG), which only its own start-up switches on.
class TFontConfigurationLoad {
public:
    TFontConfigurationLoad();
    ~TFontConfigurationLoad();
    TFontConfigurationLoad(const TFontConfigurationLoad&) = delete;
    TFontConfigurationLoad& operator=(const TFontConfigurationLoad&) = delete;

    // Waits for the load and makes the configuration the current one; false where that is left to
    // fontconfig. Has to come before anything reads a font: before the first text is measured.
    bool UseFontConfiguration();

private:
    std::thread thread_;
    FcConfig* config_ = nullptr;
};

}  // namespace grimstol
