#pragma once
// Script commands that act as a person at the screen: tap NAME, tap-at X Y, hold NAME S,
// back, pause, resume, type TEXT, screenshot FILE. Taps go through the input model like a
// real pointer, so hit tests and handlers run as they would for a finger.

#include <string>
#include <vector>

class GameObject;

// Registers the commands above in the script command table. Idempotent.
void RegisterUIScriptCommands();

// The object a script means by `pathOrName`: a path from a root ("Canvas/Panel/Button") or
// a name that only one live object has (an active one wins over inactive namesakes). Null
// with `error` naming the candidates otherwise.
GameObject* FindScriptObject(const std::string& pathOrName, std::string& error);
