#include "platform/engine.h"

int main() {
    engine::Engine e;
    e.LoadScene();
    for (int i = 0; i < 60; ++i) e.Step(1.0f / 60.0f);
    e.Quit();
    return 0;
}
