/*
 * Keeps the one registered factory in an atomic pointer and makes skins through it, falling back
 * to a plain Skin; a factory's destructor takes it out of the registration.
 */
#include "framework/dialogs/SkinFactory.h"

#include <atomic>

#include "framework/dialogs/Skin.h"

namespace {

// Loading threads ask for skins while the main thread may be tearing the application down.
std::atomic<SkinFactory*>& Registered()
{
    // Being local, it is initialised on first use, even during static initialisation elsewhere.
    static std::atomic<SkinFactory*> factory{nullptr};
    return factory;
}

} // namespace

SkinFactory::~SkinFactory()
{
    Unregister(this);
}

Skin* SkinFactory::NewSkin(int id, ConfigFile* file)
{
    SkinFactory* factory = Registered().load();
    Skin* skin = factory ? factory->CreateSkin(id, file) : nullptr;
    return skin ? skin : new Skin();
}

void SkinFactory::Register(SkinFactory* factory)
{
    Registered().store(factory);
}

void SkinFactory::Unregister(SkinFactory* factory)
{
    // A failed exchange writes the current pointer into expected, hence the local copy.
    SkinFactory* expected = factory;
    Registered().compare_exchange_strong(expected, nullptr);
}

SkinFactory* SkinFactory::Current()
{
    return Registered().load();
}
