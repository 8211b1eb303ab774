// The dialogue: a title, then cycles of an empty line, the prompt, one score
// read, converted and answered, until the score is 0.
//
//   偏差値から順位を求める
//
//   偏差値（0 を入れると終わります）? 70
//   上から  2.28% の位置です
//
//   偏差値（0 を入れると終わります）? 0
//   上から 100.00% の位置です
//
// Every statement is followed by the input/output check, which turns a
// pending code into EInOutError; a floating-point fault becomes EOverflow or
// EInvalidOp. Nothing here catches an error: it leaves RunDialogue for the
// last-chance handler of the program entry.
#pragma once

#include "console/console.h"

namespace deviation_rank {

// Runs the whole dialogue on the console's streams; returns after the answer
// to a score of 0 (typed, or given by the end of the input).
void RunDialogue(Console& console);

}  // namespace deviation_rank
