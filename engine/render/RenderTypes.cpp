// Registration of the render folder's component and asset types.
#include "engine/core/TypeRegistry.h"
#include "engine/data/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSkybox.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Engine components register no message methods: messages reach game components only.
void RegisterRenderTypes(TypeRegistry& r) {
    r.Register<Camera>("Camera");
    r.Register<CameraSkybox>("CameraSkybox");
    r.Register<Light>("Light");
    r.Register<MeshHolder>("MeshHolder");
    r.Register<Renderer>("Renderer").AddedWhenRequired<MeshRenderer>();
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<Texture>("Texture");
    r.Register<Texture2D>("Texture2D");
    r.Register<Mesh>("Mesh");
    r.Register<Material>("Material");
    r.Register<Shader>("Shader");
}

}  // namespace engine
