/* LV2 plug-ins written straight against the LV2 headers, to show what plug-ins nobody here wrote
   do to the host: ports the framework folds, enumerated controls, an empty state and a large one.
   Each plug-in reads every input it declares, so an input left unconnected crashes it. */

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* The descriptors below report these URIs; the blob's key is the big-state URI plus a fragment,
   mapped to a URID when an instance is made. */
#define FIXTURE_URI "https://quenwave.invalid/testplugins/lv2/"
#define MIXER_URI FIXTURE_URI "mixer"
#define BIG_STATE_URI FIXTURE_URI "bigstate"
#define BIG_STATE_BLOB_URI BIG_STATE_URI "#blob"

/* Mixer: two stereo pairs on four ungrouped inputs into one stereo output, the pairs picked by an
   enumerated control; a state interface with nothing to keep. */

enum
{
    /* Port indices; the connect function routes by comparing against them, so inputs must come
       first, then outputs, then the control. */
    MIXER_IN_L1,
    MIXER_IN_R1,
    MIXER_IN_L2,
    MIXER_IN_R2,
    MIXER_OUT_L,
    MIXER_OUT_R,
    MIXER_SOURCE
};

enum
{
    /* Values of the source control; run truncates the float to int, so 1.7 picks only the first
       pair, and any value that truncates to neither 1 nor 2 mixes both. */
    SOURCE_BOTH,
    SOURCE_FIRST,
    SOURCE_SECOND
};

/* Port buffers as the host connected them; instantiate zero-fills the struct, so each pointer
   stays null until it is connected. */
typedef struct
{
    const float* in[4];
    float* out[2];
    const float* source;
} Mixer;

static LV2_Handle mixerInstantiate (const LV2_Descriptor* descriptor, double rate, const char* bundle,
                                    const LV2_Feature* const* features)
{
    (void) descriptor;
    (void) rate;
    (void) bundle;
    (void) features;
    return calloc (1, sizeof (Mixer));
}

static void mixerConnect (LV2_Handle handle, uint32_t port, void* data)
{
    Mixer* mixer = (Mixer*) handle;

    /* port is unsigned, so 0 to 3 fill in[], 4 and 5 fill out[0] and out[1], 6 is the control, and
       higher indices are ignored. */
    if (port <= MIXER_IN_R2)
        mixer->in[port] = (const float*) data;
    else if (port <= MIXER_OUT_R)
        mixer->out[port - MIXER_OUT_L] = (float*) data;
    else if (port == MIXER_SOURCE)
        mixer->source = (const float*) data;
}

static void mixerRun (LV2_Handle handle, uint32_t numSamples)
{
    const Mixer* mixer = (const Mixer*) handle;
    /* The control is read once per block, and each pair's gain is either 0 or 1. */
    const int source = (int) *mixer->source;
    const float first = source == SOURCE_SECOND ? 0.0f : 1.0f;
    const float second = source == SOURCE_FIRST ? 0.0f : 1.0f;

    /* Outputs may share the inputs' buffers: every input sample is read before it is written. */
    for (uint32_t i = 0; i < numSamples; ++i)
    {
        const float left = first * mixer->in[0][i] + second * mixer->in[2][i];
        const float right = first * mixer->in[1][i] + second * mixer->in[3][i];
        mixer->out[0][i] = left;
        mixer->out[1][i] = right;
    }
}

/* Stores nothing and reports success, so a host gets a valid but empty state from this plug-in. */
static LV2_State_Status mixerSave (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                                   uint32_t flags, const LV2_Feature* const* features)
{
    (void) handle;
    (void) store;
    (void) state;
    (void) flags;
    (void) features;
    return LV2_STATE_SUCCESS;
}

static LV2_State_Status mixerRestore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                                      LV2_State_Handle state, uint32_t flags, const LV2_Feature* const* features)
{
    (void) handle;
    (void) retrieve;
    (void) state;
    (void) flags;
    (void) features;
    return LV2_STATE_SUCCESS;
}

/* Only the state interface is offered; it is static, so the returned pointer stays valid while the
   library is loaded. */
static const void* mixerExtensionData (const char* uri)
{
    static const LV2_State_Interface state = { mixerSave, mixerRestore };
    return strcmp (uri, LV2_STATE__interface) == 0 ? &state : NULL;
}

/* Big state: a stereo pass-through whose state holds a block of data of the size its "State
   size" control sets (in kibibytes), as a sampler or a convolution would keep its audio. */

enum
{
    BIG_IN_L,
    BIG_IN_R,
    BIG_OUT_L,
    BIG_OUT_R,
    BIG_SIZE
};

/* blob is owned by the instance, and blobSize is 0 exactly when blob is NULL. */
typedef struct
{
    const float* in[2];
    float* out[2];
    const float* size;
    LV2_URID blobKey;
    LV2_URID chunkType;
    uint8_t* blob;
    size_t blobSize;
} BigState;

static void bigStateFreeBlob (BigState* plugin)
{
    free (plugin->blob);
    plugin->blob = NULL;
    plugin->blobSize = 0;
}

static LV2_Handle bigStateInstantiate (const LV2_Descriptor* descriptor, double rate, const char* bundle,
                                       const LV2_Feature* const* features)
{
    (void) descriptor;
    (void) rate;
    (void) bundle;

    const LV2_URID_Map* map = NULL;

    /* The last urid:map feature in the list wins; without one no state key can be mapped, so
       instantiation is refused by returning NULL. */
    for (int i = 0; features[i] != NULL; ++i)
        if (strcmp (features[i]->URI, LV2_URID__map) == 0)
            map = (const LV2_URID_Map*) features[i]->data;

    if (map == NULL)
        return NULL;

    BigState* plugin = (BigState*) calloc (1, sizeof (BigState));

    if (plugin != NULL)
    {
        plugin->blobKey = map->map (map->handle, BIG_STATE_BLOB_URI);
        plugin->chunkType = map->map (map->handle, LV2_ATOM__Chunk);
    }

    return plugin;
}

static void bigStateConnect (LV2_Handle handle, uint32_t port, void* data)
{
    BigState* plugin = (BigState*) handle;

    if (port <= BIG_IN_R)
        plugin->in[port] = (const float*) data;
    else if (port <= BIG_OUT_R)
        plugin->out[port - BIG_OUT_L] = (float*) data;
    else if (port == BIG_SIZE)
        plugin->size = (const float*) data;
}

static void bigStateRun (LV2_Handle handle, uint32_t numSamples)
{
    const BigState* plugin = (const BigState*) handle;

    for (int ch = 0; ch < 2; ++ch)
        if (plugin->out[ch] != plugin->in[ch])
            memcpy (plugin->out[ch], plugin->in[ch], numSamples * sizeof (float));
}

static void bigStateCleanup (LV2_Handle handle)
{
    bigStateFreeBlob ((BigState*) handle);
    free (handle);
}

static LV2_State_Status bigStateSave (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                                      uint32_t flags, const LV2_Feature* const* features)
{
    (void) flags;
    (void) features;
    BigState* plugin = (BigState*) handle;
    /* The control is truncated before scaling: 1.5 gives 1024 bytes and 64 gives 65536. */
    const size_t size = (size_t) *plugin->size * 1024;

    if (size == 0)
        return LV2_STATE_SUCCESS;

    /* Data that does not repeat, made once; a restored state brings its own. */
    if (plugin->blobSize != size)
    {
        bigStateFreeBlob (plugin);
        plugin->blob = (uint8_t*) malloc (size);

        if (plugin->blob == NULL)
            return LV2_STATE_ERR_UNKNOWN;

        plugin->blobSize = size;
        /* Each byte is the low byte of a 32-bit value shifted and XORed at every step from a fixed
           start, so two instances saving the same size store the same bytes. */
        uint32_t x = 2463534242u;

        for (size_t i = 0; i < size; ++i)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            plugin->blob[i] = (uint8_t) x;
        }
    }

    /* POD and portable tell the host the bytes hold no pointers or machine-specific content, so it
       may copy and keep them as they are; the host's status is returned unchanged. */
    return store (state, plugin->blobKey, plugin->blob, plugin->blobSize, plugin->chunkType,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

static LV2_State_Status bigStateRestore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                                         LV2_State_Handle state, uint32_t flags, const LV2_Feature* const* features)
{
    (void) flags;
    (void) features;
    BigState* plugin = (BigState*) handle;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t valueFlags = 0;
    const void* value = retrieve (state, plugin->blobKey, &size, &type, &valueFlags);

    /* The old blob goes in every case, so a state without the key leaves none, and the next save
       makes fresh data. */
    bigStateFreeBlob (plugin);

    if (value == NULL || size == 0)
        return LV2_STATE_SUCCESS;

    /* Any type other than an atom chunk fails, leaving the instance with no blob. */
    if (type != plugin->chunkType)
        return LV2_STATE_ERR_BAD_TYPE;

    /* The instance keeps its own copy rather than the host's pointer. */
    plugin->blob = (uint8_t*) malloc (size);

    if (plugin->blob == NULL)
        return LV2_STATE_ERR_UNKNOWN;

    memcpy (plugin->blob, value, size);
    plugin->blobSize = size;
    return LV2_STATE_SUCCESS;
}

static const void* bigStateExtensionData (const char* uri)
{
    static const LV2_State_Interface state = { bigStateSave, bigStateRestore };
    return strcmp (uri, LV2_STATE__interface) == 0 ? &state : NULL;
}

static void doNothing (LV2_Handle handle)
{
    (void) handle;
}

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    /* The mixer owns nothing beyond its struct, so plain free serves as its cleanup; doNothing
       fills activate and deactivate for both. */
    static const LV2_Descriptor descriptors[] = {
        { MIXER_URI, mixerInstantiate, mixerConnect, doNothing, mixerRun, doNothing, free, mixerExtensionData },
        { BIG_STATE_URI, bigStateInstantiate, bigStateConnect, doNothing, bigStateRun, doNothing, bigStateCleanup,
          bigStateExtensionData },
    };

    /* Index 0 is the mixer, 1 the big state, and anything higher returns NULL, which ends a host's
       listing. */
    return index < sizeof (descriptors) / sizeof (descriptors[0]) ? &descriptors[index] : NULL;
}
