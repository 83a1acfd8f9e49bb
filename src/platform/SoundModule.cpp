/*
 * Hands out sound devices that cost nothing until used: the first Open fetches the module's
 * factory, makes the real device with it and forwards to it. Until that succeeds, the other calls
 * have nothing to forward to. The two makers at the end differ only in how the factory is looked
 * up and remembered.
 */
#include "platform/SoundModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <functional>

namespace platform {

namespace {

using ModuleFactory = core::SoundDevice* (*)();

// The factory of the first module that loads, or null (said once on stderr).
// A loaded module stays loaded until the program ends.
ModuleFactory LoadFactory(const QStringList& paths) {
    for (const QString& path : paths) {
        QLibrary module(path);
        // resolve() loads the library itself and gives null if that or the symbol lookup fails, so
        // the next path is tried. QLibrary's destructor does not unload, which keeps the factory
        // valid after return.
        if (auto factory = reinterpret_cast<ModuleFactory>(module.resolve(kSoundModuleEntry)))
            return factory;
    }
    std::fprintf(stderr, "tessera: sounds are off: no sound module at %s\n",
                 qPrintable(paths.join(", ")));
    return nullptr;
}

// A device that creates the module's device when the first sound opens.
class LazySoundDevice final : public core::SoundDevice {
public:
    explicit LazySoundDevice(std::function<ModuleFactory()> load) : load_(std::move(load)) {}

    bool Open(const core::WaveData& wave) override {
        // A failed attempt leaves device_ null, so the next Open asks load_ again.
        if (!device_) {
            const ModuleFactory factory = load_();
            if (!factory) return false;
            device_.reset(factory());
            if (!device_) return false;
        }
        return device_->Open(wave);
    }
    void Start(std::int64_t fromFrame) override {
        if (device_) device_->Start(fromFrame);
    }
    bool WaitIdle(std::chrono::milliseconds limit) override {
        // Without a device nothing can be playing, so it counts as idle at once.
        return device_ ? device_->WaitIdle(limit) : true;
    }
    void Stop() override {
        if (device_) device_->Stop();
    }

private:
    std::function<ModuleFactory()> load_;
    std::unique_ptr<core::SoundDevice> device_;
};

} // namespace

QStringList SoundModulePaths() {
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + "/libtessera_sound.so", dir + "/../" TESSERA_MODULE_DIR "/libtessera_sound.so"};
}

std::unique_ptr<core::SoundDevice> MakeSoundDevice() {
    return std::make_unique<LazySoundDevice>([] {
        // Shared by all devices made here; a null result is kept too, so a failed search is
        // neither repeated nor reported twice.
        static const ModuleFactory factory = LoadFactory(SoundModulePaths());
        return factory;
    });
}

std::unique_ptr<core::SoundDevice> MakeSoundDeviceFrom(const QStringList& modulePaths) {
    // The paths are copied because the search runs after this call returns. Nothing is cached:
    // each Open without a device searches again.
    return std::make_unique<LazySoundDevice>([modulePaths] { return LoadFactory(modulePaths); });
}

} // namespace platform
