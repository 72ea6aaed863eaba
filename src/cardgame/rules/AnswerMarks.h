#pragma once
// The right and wrong marks of a quiz answer button, as the answer animation drives them. The
// learning screens' answer button implements it.

class AnswerMarks {
public:
    virtual ~AnswerMarks() = default;
    virtual void ResetTime() = 0;    // hides both marks
    virtual void ShowCorrect() = 0;  // right mark shown, wrong mark hidden
    virtual void ShowWrong() = 0;    // the reverse
};

enum class AnswerResult { Wrong, Right };
