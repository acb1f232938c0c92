// Registration of every component type the game's content may name.
#pragma once

namespace kosmara::app {

void RegisterAllTypes();

}  // namespace kosmara::app
