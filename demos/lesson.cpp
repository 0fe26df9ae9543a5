#include "demos/lesson.h"

#include "demos/captions.h"
#include "demos/services.h"
#include "display/display.h"
#include "graph/screen.h"

void Lesson::Run(Demonstration demonstration, Steps steps) {
    demonstration_ = demonstration;
    values_ = startAt_ ? *startAt_ : StartingValues(demonstration);
    startAt_.reset();
    steps(*this);
}

void Lesson::OpenGraphics() { ::OpenGraphics(); }

void Lesson::ShowRealPair(const Grid& left, const Grid& right, int screen) {
    ::ShowRealPair(left, right, GridSize);
    graph::SetCaption(CaptionText(demonstration_, screen, values_));
}

void Lesson::ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                               int screen) {
    ::ShowMagnitudePair(leftRe, leftIm, rightRe, rightIm, GridSize);
    graph::SetCaption(CaptionText(demonstration_, screen, values_));
}

void Lesson::WaitForEnter(text::Where where) {
    (void)where;  // the pause's own read reports its failures
    ::WaitForEnter();
}

void Lesson::SkipLine(text::Where where) { text::SkipLine(where); }
