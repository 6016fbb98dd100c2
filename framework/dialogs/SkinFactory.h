#pragma once

#include "framework/Export.h"

class ConfigFile;
class Skin;

// Where dialogs and controls get their skins. The application implements it and registers
// itself while it lives; without one (tools, tests) every skin is a plain Skin.
class FRAMEWORK_API SkinFactory {
public:
    virtual ~SkinFactory();

    // A new skin that the caller deletes.
    virtual Skin* CreateSkin(int id, ConfigFile* file) = 0;

    // A new skin from the registered factory, a plain Skin when none is registered or the
    // factory gave none; never null.
    static Skin* NewSkin(int id, ConfigFile* file);

    static void Register(SkinFactory* factory);
    // Clears the registration only when factory is the registered one.
    static void Unregister(SkinFactory* factory);
    static SkinFactory* Current();
};
