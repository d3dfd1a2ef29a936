#pragma once
// A podium screen's state. Known to code as PupitreScript::State; kept apart
// so that the screen and the podium can both name it.
enum class BuzzerState : int { None = 0, Wait = 1, Win = 2, Lose = 3 };
