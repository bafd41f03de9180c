// Forward declarations of the entity-component system.
#pragma once

namespace Quorvel {

class AEntitySystem;
class Entity;
class IComponentList;
class IConfigurator;
class IEntityManager;
class IEntitySystemScheduler;
class IRunContext;
template <class T>
class ComponentList;
template <class T>
class RefAccess;

}  // namespace Quorvel

namespace Tarnwick {
using namespace Quorvel;
}
