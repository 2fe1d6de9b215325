#pragma once
// The robot's knowledge base in the operator's local database: questions
// (Problem) kept under their spelled form, each with its answers (Answer).
// Learned entries carry the group -1.
#include <string>
#include <vector>

class RobotKnowledge {
public:
    // Shorter keys are neither looked up nor learned.
    static constexpr std::size_t MIN_KEY_LENGTH = 4;
    static constexpr long LEARNED_GROUP = -1;

    // The pinyin form of a text with Chinese in it, else the text itself.
    static std::wstring KeyOf(const std::wstring& text);
    // The answers of the longest stored question whose key occurs in `key`
    // (ties to the lowest PId), the largest group first; none when nothing
    // matches or the database fails.
    static std::vector<std::wstring> AnswersFor(const std::wstring& key);
    // Keeps the operator's answer to a visitor's question, unless a hand-made
    // entry holds the question or the answer is known already.
    static void Learn(const std::wstring& question, const std::wstring& answer);

private:
    static long MatchingQuestion(const std::wstring& key);
    static long NewQuestion(const std::wstring& question, const std::wstring& key);
    static void AddAnswerOnce(long questionId, const std::wstring& answer);
};
