/*
 * Turns its object a little each frame, scaling the speed by the frame's length so that it does
 * not depend on the frame rate.
 */
#include "app/studio_spinner.h"

#include "platform/time.h"
#include "platform/transform.h"

void StudioSpinner::Update() { transform().Rotate(degreesPerSecond * engine::Time::deltaTime()); }
