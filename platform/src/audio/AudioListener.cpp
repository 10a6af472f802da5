/*
 * Leaves the field table empty, as the listener registers no settings.
 */
#include "haul/audio/AudioListener.h"

namespace haul {

void AudioListener::Fields(FieldTable<AudioListener>&) {}

}  // namespace haul
