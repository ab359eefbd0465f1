#pragma once

namespace Tavrin::Serialization {

// Registers the records of the world objects, the framework's node and text entities with the
// serializers, so blocks can store and lay them; once per start-up, after their classes.
void RegisterWorldSerializers();

// Everything a stored block may carry beyond the engine's components, for code that reads blocks
// without the game's start-up (the block tool, content checks): the framework's node and text
// entities, the world-object classes and their records. Calling it again changes nothing.
void RegisterBlockObjectTypes();

}  // namespace Tavrin::Serialization
