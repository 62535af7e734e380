package brisklet.processor;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

/**
 * A stand-in for an installer's processor: makes its output files as told.
 * --copy FROM TO copies a file, --text TEXT TO writes a text, --exit N ends
 * with that code. Each step is printed, as a real processor logs its work.
 */
public final class WriteFiles {
  private WriteFiles() {}

  public static void main(String[] args) throws IOException {
    for (int i = 0; i < args.length; ++i) {
      switch (args[i]) {
        case "--copy": {
          Path to = target(args[i + 2]);
          System.out.println("copying " + args[i + 1] + " to " + to);
          Files.copy(Paths.get(args[i + 1]), to, StandardCopyOption.REPLACE_EXISTING);
          i += 2;
          break;
        }
        case "--text": {
          Path to = target(args[i + 2]);
          System.out.println("writing " + to);
          Files.write(to, args[i + 1].getBytes(StandardCharsets.UTF_8));
          i += 2;
          break;
        }
        case "--exit":
          System.err.println("failing with " + args[i + 1]);
          System.exit(Integer.parseInt(args[i + 1]));
          break;
        default:
          System.err.println("unknown argument " + args[i]);
          System.exit(64);
      }
    }
  }

  private static Path target(String name) throws IOException {
    Path to = Paths.get(name);
    Files.createDirectories(to.toAbsolutePath().getParent());
    return to;
  }
}
