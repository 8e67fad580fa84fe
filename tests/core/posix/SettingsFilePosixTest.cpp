// The Linux side of the settings store: one text file per user, as any other program reads it.
#include "ScratchSettings.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

TEST(SettingsStorePosixTest, KeysAreLinesOfSectionValdremoInKavrintelConf)
{
    ScratchSettings settings;
    Settings::WriteSetting("Text1", "/home/ana/Desktop/");
    Settings::WriteSetting("Option1", Settings::SettingTextOf(false));

    std::ifstream file(settings.location());
    ASSERT_TRUE(file) << "no file at " << settings.location();
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[Valdremo]\nOption1=False\nText1=/home/ana/Desktop/\n");
}
