// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The font configuration the program loads itself is the one fontconfig would load: the same
// folders, fonts, caches and rules, whatever configuration file is in force.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/fontsetup.h"

namespace grimstol {
namespace {

struct TConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using TConfig = std::unique_ptr<FcConfig, TConfigDeleter>;

QStringList Strings(FcStrList* list) {
    QStringList strings;
    if (!list) return strings;
    while (FcChar8* s = FcStrListNext(list)) strings << QString::fromUtf8(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
    return strings;
}

// What a configuration decides: its folders, its fonts, and what it makes of a few requests once
// its rules have run (the face chosen and how it is to be drawn).
QStringList Decisions(FcConfig* config) {
    QStringList seen;
    seen << QStringLiteral("font folders:") << Strings(FcConfigGetFontDirs(config));
    seen << QStringLiteral("cache folders:") << Strings(FcConfigGetCacheDirs(config));
    QStringList fonts;
    if (FcFontSet* set = FcConfigGetFonts(config, FcSetSystem)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            fonts << QStringLiteral("%1#%2").arg(QString::fromUtf8(reinterpret_cast<const char*>(file))).arg(index);
        }
    }
    fonts.sort();
    seen << QStringLiteral("fonts:") << fonts;
    for (const char* request : {"DejaVu Sans:pixelsize=11", "DejaVu Sans Condensed:pixelsize=11", "sans-serif:lang=ru",
                                "serif:weight=bold", "monospace", "Grimstol Test Alias"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        QString decided = QStringLiteral("no match");
        if (match) {
            // The whole pattern but its coverage, which only restates the file.
            FcPatternDel(match, FC_CHARSET);
            FcPatternDel(match, FC_LANG);
            FcChar8* text = FcNameUnparse(match);
            decided = QString::fromUtf8(reinterpret_cast<const char*>(text));
            std::free(text);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        seen << QStringLiteral("%1 -> %2").arg(QString::fromLatin1(request), decided);
    }
    return seen;
}

// FONTCONFIG_FILE for the life of the object, then as it was.
class TConfigFile {
public:
    explicit TConfigFile(const std::optional<QString>& file) {
        if (const char* old = std::getenv("FONTCONFIG_FILE")) old_ = QByteArray(old);
        if (file)
            setenv("FONTCONFIG_FILE", QFile::encodeName(*file).constData(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    TConfigFile(const TConfigFile&) = delete;
    TConfigFile& operator=(const TConfigFile&) = delete;
    ~TConfigFile() {
        if (old_)
            setenv("FONTCONFIG_FILE", old_->constData(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }

private:
    std::optional<QByteArray> old_;
};

void Write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

constexpr char Header[] = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n";

class FontSetup : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        const QString cache = folder_.filePath(QStringLiteral("cache"));
        ASSERT_TRUE(QDir().mkpath(cache));
        // One font folder, a cache of its own, a rule that changes how text is drawn, and an
        // alias that only an included file defines.
        Write(folder_.filePath(QStringLiteral("extra.conf")),
              QString::fromLatin1(Header) +
                  "<fontconfig><alias><family>Grimstol Test Alias</family>"
                  "<prefer><family>DejaVu Sans Mono</family></prefer></alias></fontconfig>\n");
        Write(folder_.filePath(QStringLiteral("own.conf")),
              QString::fromLatin1(Header) + "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                  cache + "</cachedir><include>" + folder_.filePath(QStringLiteral("extra.conf")) +
                  "</include><match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool>"
                  "</edit><edit name=\"hintstyle\" "
                  "mode=\"assign\"><const>hintfull</const></edit></match></fontconfig>\n");
        // No cache folder: fontconfig's own start-up adds one with a warning.
        Write(folder_.filePath(QStringLiteral("nocache.conf")),
              QString::fromLatin1(Header) + "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>\n");
    }

    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir folder_;
};

TEST_F(FontSetup, DecidesAsFontconfigsOwnStartUpDoes) {
    const std::optional<QString> files[] = {std::nullopt, Path("own.conf")};
    for (const std::optional<QString>& file : files) {
        const TConfigFile configFile(file);
        const QString name = file.value_or(QStringLiteral("(the system's)"));
        const TConfig own(LoadFontConfiguration());
        ASSERT_NE(own, nullptr) << name.toStdString();
        const TConfig reference(FcInitLoadConfigAndFonts());
        ASSERT_NE(reference, nullptr) << name.toStdString();
        const QStringList decided = Decisions(own.get());
        EXPECT_EQ(decided, Decisions(reference.get())) << name.toStdString();
        if (file) {
            EXPECT_TRUE(decided.filter(QStringLiteral("Grimstol Test Alias -> DejaVu Sans Mono")).size() == 1)
                << decided.join(u'\n').toStdString();
            EXPECT_TRUE(decided.filter(QStringLiteral("antialias=False")).size() >= 5)
                << decided.join(u'\n').toStdString();
        }
    }
}

TEST_F(FontSetup, LeavesToFontconfigWhatItWouldMendItself) {
    for (const char* name : {"missing.conf", "nocache.conf"}) {
        const TConfigFile configFile(Path(name));
        EXPECT_EQ(LoadFontConfiguration(), nullptr) << name;
    }
}

}  // namespace
}  // namespace grimstol
