package brisklet.demo;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

/** The demo loader installers' processor: "--copy FROM TO" makes TO a copy of FROM. */
public final class DemoProcessor {
  private DemoProcessor() {}

  public static void main(String[] args) throws IOException {
    if (args.length != 3 || !args[0].equals("--copy")) {
      System.err.println("usage: --copy FROM TO");
      System.exit(64);
    }
    Path to = Paths.get(args[2]);
    Files.createDirectories(to.toAbsolutePath().getParent());
    Files.copy(Paths.get(args[1]), to, StandardCopyOption.REPLACE_EXISTING);
    System.out.println("copied " + args[1] + " to " + to);
  }
}
