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
    static constexpr long TAUGHT_GROUP = 0;
    // Pieces of a visitor's key the indexed look-up takes at most.
    static constexpr std::size_t MAX_PIECES = 20000;

    // The indexes the look-up uses, made once per database; false while the
    // file refused them.
    static bool PrepareLookups();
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
    // entry holds the question or the answer is known already. While the
    // file refuses it, it is kept and stored later, as a chat line is.
    static void Learn(const std::wstring& question, const std::wstring& answer);

    struct Question {
        long id;
        std::wstring text;
    };
    // The stored questions whose key occurs in `key`, as the matcher finds
    // them; none when the database fails.
    static std::optional<std::vector<Question>> QuestionsWithin(const std::wstring& key);

    enum class Outcome { Added, Known, Failed };
    // Stores a pair the operator taught (group 0): the question, found by its
    // text or added with its key, and the answer when that question lacks it.
    static Outcome Teach(const std::wstring& question, const std::wstring& answer);

    struct Stored {
        long id;
        long group;
    };
    // The question stored with exactly that text, none when there is none;
    // false when the database fails.
    static bool QuestionByText(const std::wstring& text, std::optional<Stored>& found);
    // The new question's PId, the one its insert made; -1 when it failed.
    static long NewQuestion(const std::wstring& question, const std::wstring& key, long group);
    // Which of the question's answers an answer is a duplicate of: any with
    // its text, or only one of its own group (an import keeps the groups apart).
    enum class Duplicates { AnyGroup, SameGroup };
    // Adds the answer to the question unless the question has it already.
    static Outcome AddAnswerOnce(long questionId, const std::wstring& answer, long group,
                                 Duplicates duplicates = Duplicates::AnyGroup);

private:
    static void KeepNewQuestion(const std::wstring& question, const std::wstring& key, const std::wstring& answer);
    static bool PrepareQuestion(const std::wstring& question, const std::wstring& key, long group);
    // Whether the question has the answer; none when the database fails.
    static std::optional<bool> HasAnswer(long questionId, const std::wstring& answer, long group, Duplicates duplicates);
    static bool PrepareAnswer(long questionId, const std::wstring& answer, long group);
    static long MatchingQuestion(const std::wstring& key);
    static long LongestStoredKey();
};
