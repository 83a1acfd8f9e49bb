#include "TestApp.h"
#include "common/Tone.h"
#include "platform/SoundModule.h"

#include <QLibrary>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The module built beside the program exports the entry the program loads,
// and its entry makes a device.
TEST(SoundModule, TheBuiltModuleMakesADevice) {
    TestApp();
    QLibrary module(TESSERA_SOUND_MODULE);
    using Factory = core::SoundDevice* (*)();
    const auto factory = reinterpret_cast<Factory>(module.resolve(platform::kSoundModuleEntry));
    ASSERT_NE(factory, nullptr) << qPrintable(module.errorString());
    std::unique_ptr<core::SoundDevice> device(factory());
    EXPECT_NE(device, nullptr);
}

// Without the module every sound is silent: nothing opens, nothing waits.
TEST(SoundModule, WithoutTheModuleSoundsAreSilent) {
    TestApp();
    auto device = platform::MakeSoundDeviceFrom({"/nonexistent/libtessera_sound.so"});
    EXPECT_FALSE(device->Open(Tone(200, 22050)));
    device->Start(0);
    EXPECT_TRUE(device->WaitIdle(0ms));
    device->Stop();
}
