/*
 * Ties each built-in component class to the text that scene and prefab files use for it. The scene
 * loader looks a component's "type" up in this registry, creates the behaviour from the entry
 * found and loads its fields through that same entry. Registration therefore has to come before
 * the first scene is built, since a type without an entry stops the build as an unknown component.
 */
#include "haul/scene/PlatformComponents.h"

#include "haul/animation/Animation.h"
#include "haul/animation/Animator.h"
#include "haul/audio/AudioListener.h"
#include "haul/audio/AudioSource.h"
#include "haul/physics/BoxCollider.h"
#include "haul/physics/CapsuleCollider.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/CylinderCollider.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/SphereCollider.h"
#include "haul/physics/WheelCollider.h"
#include "haul/render/Camera.h"
#include "haul/render/Environment.h"
#include "haul/render/FollowCamera.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/WorldText.h"
#include "haul/ui/EventTrigger.h"
#include "haul/ui/UiImage.h"

namespace haul {

// These texts are part of the file format: changing one makes files that still use the old text
// fail to load. Each must also equal the behaviour's typeName(), because prefab overrides find
// their target by comparing the two. The text "active" cannot serve as a type there, as overrides
// read that key as the object's own switch.
void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Register<ScreenPicture>("ScreenPicture");
  registry.Register<ScreenText>("ScreenText");
  registry.Register<WorldText>("WorldText");
  // For example, {"type": "Camera", "enabled": false} finds this entry, creates a Camera and
  // disables it; any further key must name one of the entry's fields.
  registry.Register<Camera>("Camera");
  registry.Register<FollowCamera>("FollowCamera");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<RuntimeMesh>("RuntimeMesh");
  registry.Register<Light>("Light");
  registry.Register<Environment>("Environment");
  registry.Register<ParticleEmitter>("ParticleEmitter");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<AudioListener>("AudioListener");
  registry.Register<RigidBody>("RigidBody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<CylinderCollider>("CylinderCollider");
  registry.Register<WheelCollider>("WheelCollider");
  registry.Register<ConfigurableJoint>("ConfigurableJoint");
  registry.Register<Animation>("Animation");
  registry.Register<Animator>("Animator");
  registry.Register<UiImage>("UiImage");
  registry.Register<EventTrigger>("EventTrigger");
}

}  // namespace haul
