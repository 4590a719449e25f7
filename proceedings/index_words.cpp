// index-words DATABASE: writes to standard output the isql-fb script that adds the free search's
// index to an event's database (see word_index.h).

#include "word_index.h"

#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: index-words DATABASE\n";
        return 2;
    }
    try {
        wordindex::writeScript(argv[1], std::cout);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
