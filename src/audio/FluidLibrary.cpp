#include "audio/FluidLibrary.h"
#include "audio/NoFluidSynth.h"
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace audio {

namespace {

std::string lastDlError()
{
    const char* error = dlerror();
    return error ? error : "unknown error";
}

} // namespace

const FluidLibrary& FluidLibrary::load()
{
    const char* chosen = std::getenv("TOVANTA_FLUIDSYNTH");
    return load(chosen && *chosen ? chosen : kDefaultName);
}

const FluidLibrary& FluidLibrary::load(const std::string& name)
{
    // Never destroyed: a player kept in a static object made before the first load is destroyed
    // at exit after anything static made here would be, and it still calls its library then.
    static auto* const mutex = new std::mutex;
    static auto* const loaded = new std::map<std::string, std::unique_ptr<const FluidLibrary>>;
    std::lock_guard lock(*mutex);
    auto it = loaded->find(name);
    if (it == loaded->end()) {
        auto library = std::unique_ptr<FluidLibrary>(new FluidLibrary(open(name)));
        library->quietLog();
        it = loaded->emplace(name, std::move(library)).first;
    }
    return *it->second;
}

// Never closed: see the class comment.
FluidLibrary FluidLibrary::open(const std::string& name)
{
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw NoFluidSynth("The music needs FluidSynth (" + name + "), which cannot be loaded: " + lastDlError());
    FluidLibrary library;
    const char* missing = nullptr; // the first function the library lacks
#define TOVANTA_FLUID_RESOLVE(function)                                                      \
    library.function = reinterpret_cast<decltype(&::function)>(dlsym(handle, #function));    \
    if (!library.function && !missing)                                                       \
        missing = #function;
    TOVANTA_FLUID_FUNCTIONS(TOVANTA_FLUID_RESOLVE)
#undef TOVANTA_FLUID_RESOLVE
    if (missing) {
        dlclose(handle);
        throw NoFluidSynth("The library " + name + " is not a FluidSynth 2 that the music can use: it lacks " +
                           missing + ".");
    }
    return library;
}

// FluidSynth writes its errors to the terminal; the player reports its own. TOVANTA_DEBUG_AUDIO
// keeps them for someone chasing a sound problem.
void FluidLibrary::quietLog() const
{
    if (std::getenv("TOVANTA_DEBUG_AUDIO"))
        return;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
}

} // namespace audio
