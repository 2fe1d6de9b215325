#pragma once
// The robot's knowledge base in the operator's local database: questions
// (Problem) kept under their spelled form, each with its answers (Answer).
// Learned entries carry the group -1.
#include <optional>
#include <string>
#include <vector>

class RobotKnowledge {
public:
    // Shorter keys are neither looked up nor learned.
    static constexpr std::size_t MIN_KEY_LENGTH = 4;
    static constexpr long LEARNED_GROUP = -1;
    // Pieces of a visitor's key the indexed look-up takes at most.
    static constexpr std::size_t MAX_PIECES = 20000;

    // The indexes the look-up uses, made once per database.
    static void PrepareLookups();
    // Every piece of the key up to `longest` characters, as a JSON array of
    // texts (a piece found twice is listed twice); none when there are more
    // than MAX_PIECES.
    static std::optional<std::wstring> PiecesOf(const std::wstring& key, std::size_t longest);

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
    static long LongestStoredKey();
    static long NewQuestion(const std::wstring& question, const std::wstring& key);
    static void AddAnswerOnce(long questionId, const std::wstring& answer);
};
