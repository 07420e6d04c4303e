/*
 * Reads the program's arguments in one pass into an `SCommandLine` and supplies the matching help
 * text. Nothing is opened or printed here: the caller acts on the result, and must look at
 * `m_strError` first.
 */
#include "shell/CommandLine.h"

// Stops at the first error; what was read before it stays in the result. -h does not end the
// reading, so help and an error can both be set.
SCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    SCommandLine line;
    auto fail = [&line](std::string error)
    {
        line.m_strError = std::move(error);
        return line;
    };

    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::string& argument = arguments[index];
        // The arguments after this one. For "-set A B" at the start it is 2, one too few.
        const size_t left = arguments.size() - index - 1;
        if (argument == "-h" || argument == "--help")
        {
            line.m_bHelp = true;
        }
        else if (argument == "-randomize")
        {
            line.m_bRandomize = true;
        }
        else if (argument == "-set")
        {
            if (left < 3)
            {
                return fail("-set needs a generator, a property and a value.");
            }
            // The three are taken unread, so a value may begin with a dash, like "-5".
            line.m_vSettings.push_back(
                {arguments[index + 1], arguments[index + 2], arguments[index + 3]});
            // The loop's own step then passes the value: from 0 to 3, then to 4.
            index += 3;
        }
        else if (argument == "-dbimages")
        {
            if (left < 1)
            {
                return fail("-dbimages needs the file that lists the models.");
            }
            line.m_strImageList = arguments[++index];
        }
        else if (argument.starts_with("-"))
        {
            // Must follow the known options, which begin with a dash too.
            return fail("Unknown option " + argument + ".");
        }
        else if (!line.m_strModel.empty())
        {
            return fail("Only one model can be opened from the command line.");
        }
        else
        {
            line.m_strModel = argument;
        }
    }
    // Checked after the loop, as the two may come in either order.
    if (!line.m_strModel.empty() && !line.m_strImageList.empty())
    {
        return fail("-dbimages takes its models from its list, not from the command line.");
    }
    return line;
}

// Written by hand: an option added to the parser must be added here too.
std::string CommandLineUsage()
{
    return "Usage: ArbolixVevozev [MODEL] [-set GENERATOR PROPERTY VALUE]... [-randomize]\n"
           "       ArbolixVevozev -dbimages LIST [-set GENERATOR PROPERTY VALUE]... [-randomize]\n"
           "       ArbolixVevozev -h\n"
           "\n"
           "  MODEL       a model (.qpm) to open\n"
           "  -set        gives a property of the named generator a value, after loading\n"
           "  -randomize  gives every generator new seeds, after loading\n"
           "  -dbimages   renders each model named in LIST, one path a line, to NAME.jpg beside\n"
           "              it, without a window; a model that -set or -randomize changed is also\n"
           "              saved as NAME_edited.qpm\n"
           "  -h          prints this\n";
}
